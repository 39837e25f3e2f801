#pragma once

#include <QObject>
#include <QString>

#include <string_view>

namespace flow::ui {

// Stops the program, naming what it looked for. The window looks up only what it built itself,
// so a miss is a fault of the program: a null pointer handed on would crash later and further
// away, without the name.
[[noreturn]] void NoneNamed(std::string_view kind, std::string_view name);

// What `map` holds under `name`.
template <typename Map>
typename Map::mapped_type LookUp(const Map& map, std::string_view name, std::string_view kind) {
    const auto found = map.find(name);
    if (found == map.end()) {
        NoneNamed(kind, name);
    }
    return found->second;
}

// The child of `root` of that type and object name.
template <typename T> T* Child(const QObject& root, std::string_view name) {
    T* child =
        root.findChild<T*>(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    if (child == nullptr) {
        NoneNamed("control", name);
    }
    return child;
}

} // namespace flow::ui
