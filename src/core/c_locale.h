#pragma once

#include <locale.h>

namespace flow {

// While it lives, the calling thread formats and reads numbers as the C locale does (a decimal
// point), whatever locale the process took from its environment: Qt sets the user's locale at
// start-up, and printf-style formatting in our code and in libraries would then write "23,56"
// into files that must read the same on every machine.
class CNumericLocale {
public:
    CNumericLocale();
    ~CNumericLocale();
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t previous_;
};

} // namespace flow
