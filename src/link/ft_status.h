#pragma once

namespace flow {

// Status codes of the USB converter layer, as the program reports them.
enum FtStatus : int {
    kFtOk = 0,
    kFtInvalidHandle = 1,
    kFtDeviceNotFound = 2,
    kFtDeviceNotOpened = 3,
    kFtIoError = 4,
    kFtInsufficientResources = 5,
    kFtInvalidParameter = 6,
    kFtNotSupported = 17,
};

} // namespace flow
