#pragma once

#include "core/flow_units.h"
#include "core/texts.h"
#include "parameters/block_type.h"
#include "parameters/parameter_record.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace flow {

// A field of the record, whatever its width.
using FieldRef = std::variant<std::uint8_t ParameterRecord::*, std::uint16_t ParameterRecord::*,
                              std::int16_t ParameterRecord::*, std::uint32_t ParameterRecord::*,
                              std::int32_t ParameterRecord::*, Dual32 ParameterRecord::*,
                              float ParameterRecord::*>;

enum class ControlKind { IntegerEdit, RealEdit, Selection, CheckBox, CheckList, Panel, Button };

// Which generation's page handles the control: the other generation ignores it.
enum class TypeScope { All, IntegerTypes, FloatTypes };

// What multiplies a displayed value besides its constant factor.
enum class DisplayUnit {
    One,
    Flow,    // the flow unit's factor
    Volume,  // the volume unit's factor
    VolTime, // C_VolTime / 62 500 000: volumes per volume interval, in ml
};

// How a selection list maps to its field.
enum class ItemMap {
    Bits,          // the bits hold the item index, limited to the list
    SerialUpTo5,   // item = value, item 0 above 5
    SerialAuto11,  // item 1 for value 11, else item 0; item 1 stores 11
    Exponent,      // 0, 5, .. 20 are items 1..5, anything else item 0 (stored as 255)
    IndexWithBit5, // display bits 0-3; the whole byte becomes the index with bit 5 set
};

// When a control is enabled; "assignment k of output n" means the type has output n and bits 0-3
// of its configuration byte are k.
enum class Enabling {
    Always,
    FloatTypes,   // type flag bit 20
    IntegerTypes, // no type flag bit 20
    RefTime,      // type flag bit 19
    Output1,      // type flag bit 5
    Output2,      // type flag bit 2
    Output1Test,  // output 1 exists and its test bit (6) is set
    Output2Test,
    AnyAssigned, // either existing output has an assignment other than 0
    EitherAssign1,
    EitherAssign2,
    EitherAssign3,
    EitherAssign4,
    Output1Assign1,
    Output1Assign2,
    Output2Assign1,
    Output2Assign2,
    SerialAuto,   // G_SerialConfig is not 0
    SwitchFlow,   // switch assignment 2
    SwitchVolume, // switch assignment 3
    SwitchAbove1,
};

// A bound of an entry in the entered unit: value times the unit's factor.
struct Limit {
    double value = 0;
    DisplayUnit unit = DisplayUnit::One;
};

// Where the page builder puts a control and what it says: its group box, the column in that
// group's grid (a column holds a label and a field), the caption (the label of an edit,
// selection or check list, the text of a check box or button; 0: none) and the hint. Captions
// and hints of flow and volume fields end in the unit's text. The row follows from the order of
// the table: a control of the first column opens the group's next row, one of a further column
// stands beside the control before it.
struct Place {
    std::string_view group;
    int caption = kNoText;
    int hint = kNoText;
    int column = 0;
    int row = 0;
};

// A group box of the parameter pages: its page, caption and place in the page's grid.
struct ParameterGroupBox {
    std::string_view name;
    std::string_view page;
    int caption = kNoText;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
};

// A page of the parameter pages: its name and caption, in the order the pages stand.
struct ParameterPage {
    std::string_view name;
    int caption = 0;
};

// One control of the parameter pages: its field, how the field is shown and how an entry is
// checked and stored, and where it stands. The pages, the command line and the tests all use
// this one table.
struct ParameterControl {
    std::string_view name;
    ControlKind kind;
    FieldRef field;
    Place place{};
    TypeScope scope = TypeScope::All;
    Enabling enabling = Enabling::Always;
    // Edits: shown = stored x displayFactor x unit, printf format; stored = entered x
    // entryScale / unit, rounded (halves to even) for integer fields and held to the field's
    // range, or as a single. An integer edit has no format and shows the stored value.
    double displayFactor = 1;
    double entryScale = 1;
    DisplayUnit unit = DisplayUnit::One;
    const char* format = nullptr;
    Limit min{};
    Limit max{};
    // Test flow: shown as MainTextId::Off ("OFF") when it holds the test-off value.
    bool offText = false;
    // Selections, check boxes, panels, check lists: the bits of the field.
    int bit = 0;
    int width = 8;
    int itemsText = 0;
    ItemMap map = ItemMap::Bits;
    // Panels: captions for a set and a clear bit.
    std::string_view setCaption{};
    std::string_view clearCaption{};
};

// The display context of the pages.
struct DisplayContext {
    BlockType type;
    double flowFactor = 1;   // display value of 1 µl/s
    double volumeFactor = 1; // display value of 1 µl
};

std::span<const ParameterControl> ParameterControls();
const ParameterControl* FindParameterControl(std::string_view name);
std::span<const ParameterPage> ParameterPageTable();
// The group boxes of the parameter pages, in page order.
std::span<const ParameterGroupBox> ParameterGroupBoxes();
const ParameterGroupBox* FindParameterGroupBox(std::string_view name);

// The caption and hint of a control as the page shows them: flow and volume fields append the
// text of their unit.
std::string ControlCaption(const ParameterControl& control, const Texts& texts,
                           const FlowUnit& unit);
std::string ControlHint(const ParameterControl& control, const Texts& texts, const FlowUnit& unit);

// The items of a selection list text (comma text of quoted items).
std::vector<std::string> SplitItems(std::string_view text);

// The field as a number: integers as they are, a dual field in the coding of the type.
double StoredValue(const ParameterRecord& record, FieldRef field, bool floatType);
// Stores a number: integer fields rounded (halves to even) and held to the field's range,
// singles and dual fields of float types as singles. A value that is not finite is not stored.
void StoreValue(ParameterRecord& record, FieldRef field, double value, bool floatType);

// The page of the type handles the control.
bool HandledFor(const ParameterControl& control, const BlockType& type);
bool IsEnabled(const ParameterControl& control, const ParameterRecord& record,
               const BlockType& type);

// The control's text as the page shows it: edits formatted in their display unit, selections
// their item index, check boxes 0 or 1, check lists one 0/1 per item, panels their caption.
std::string DisplayText(const ParameterControl& control, const ParameterRecord& record,
                        const DisplayContext& context, const Texts& texts);
// What an edit can show: its present text, the texts of the bounds of its entry and of values with
// all their digits just inside them, as they come back from the field, and its OFF text. A field
// that holds the widest of them whole shows every legal value whole. Other controls: their present
// text.
std::vector<std::string> ShownTexts(const ParameterControl& control, const ParameterRecord& record,
                                    const DisplayContext& context, const Texts& texts);
// False when a real field holds a value without a display form (a single that is NaN or
// infinite): the pages stop drawing there and ask for other data.
bool Displayable(const ParameterControl& control, const ParameterRecord& record,
                 const DisplayContext& context);
int SelectedItem(const ParameterControl& control, const ParameterRecord& record,
                 const Texts& texts);

// Takes a control's entry the way the page does: edits through the limit checks, selections by
// item index (held to the list), check boxes and panels by 0/1 (panels also by caption), check
// lists by one 0/1 per item. Returns false when the text is not taken; the field keeps its value.
bool ApplyText(const ParameterControl& control, ParameterRecord& record, std::string_view text,
               const DisplayContext& context, const Texts& texts);
void ApplySelection(const ParameterControl& control, ParameterRecord& record, int index);
void ApplyCheck(const ParameterControl& control, ParameterRecord& record, bool checked);
void ApplyCheckList(const ParameterControl& control, ParameterRecord& record,
                    const std::vector<bool>& checked);
// A click on a panel toggles its bit; the test-off button sets the test-off value.
void ApplyClick(const ParameterControl& control, ParameterRecord& record, const BlockType& type);

// A field that the pages' corrections changed, and the control that shows it.
struct NormalisedField {
    std::string_view field;
    std::string_view control;
    std::uint32_t before;
    std::uint32_t after;
};

// The corrections the pages make to the dialog record each time they are drawn; returns the
// fields they changed, so that a block read in another form does not differ unexplained.
std::vector<NormalisedField> NormaliseDialogParameters(ParameterRecord& record,
                                                       const BlockType& type, const Texts& texts);

} // namespace flow
