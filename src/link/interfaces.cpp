/*
 * Keeps the interface menu and the link's selection in step. ListInterfaces rebuilds the items
 * from the named entries and the backend scans, then selects the first one without opening it.
 * ComXChanged opens the checked item and attaches its transport to the link. Reset_COM_USB holds
 * scanActive_ during the rebuild, so NewComX ignores clicks until it ends.
 */
#include "link/interfaces.h"

#include "core/main_text_ids.h"

namespace flow {

std::string MenuCaption(const InterfaceItem& item) {
    return item.stableName.empty() ? item.name : item.name + "  (" + item.stableName + ")";
}

Interfaces::Interfaces(Link& link, Prompts& prompts, InterfaceBackends& backends)
    : link_(link), prompts_(prompts), backends_(backends) {}

void Interfaces::Reset_COM_USB() {
    scanActive_ = true;
    ListInterfaces();
    if (checked_) {
        ComXChanged();
    }
    scanActive_ = false;
}

void Interfaces::ListInterfaces() {
    // Closed and deselected first, so an empty scan leaves no earlier link open or selected.
    link_.LinkClose();
    link_.Select(InterfaceKind::None, std::string(kNoInterface));
    items_ = named_;
    if (scanSystem_) {
        for (InterfaceItem& port : backends_.ScanSerial()) {
            link_.reporter().ShowStatus(Reporter::kInterfacePanel, port.panel, ReportKind::Detail);
            items_.push_back(std::move(port));
        }
        auto usb = backends_.ScanUsb();
        // USB items go right after the named ones, ahead of the serial ports appended above:
        // named, USB, serial.
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(named_.size()), usb.begin(),
                      usb.end());
    }
    // Cleared before the empty check, so checked() reports nothing when no interface was found.
    checked_.reset();
    if (items_.empty()) {
        prompts_.Ask(PromptKind::Warning, link_.texts().LangText(MainTextId::NoInterface),
                     PromptButtons::Ok);
    } else {
        checked_ = 0;
        link_.Select(items_.front().kind, items_.front().name);
    }
}

void Interfaces::NewComX(std::size_t index) {
    if (scanActive_ || index >= items_.size()) {
        return;
    }
    checked_ = index;
    link_.Select(items_[index].kind, items_[index].name);
    ComXChanged();
}

bool Interfaces::ComXChanged() {
    link_.LinkClose();
    if (!checked_) {
        return false;
    }
    const InterfaceItem& item = items_[*checked_];
    link_.Select(item.kind, item.name);
    auto transport = backends_.Open(item);
    if (!transport) {
        // Only non-USB failures get a line in the status panel here.
        if (item.kind != InterfaceKind::Usb) {
            link_.reporter().ShowStatus(Reporter::kInterfacePanel,
                                        item.name + ": " +
                                            link_.texts().LangText(MainTextId::HandleNotValid),
                                        ReportKind::Error);
        }
        return false;
    }
    link_.Attach(std::move(transport), item.kind, item.name);
    link_.reporter().ShowStatus(Reporter::kInterfacePanel, item.panel, ReportKind::Detail);
    return true;
}

} // namespace flow
