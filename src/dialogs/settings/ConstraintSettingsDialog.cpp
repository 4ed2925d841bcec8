#include "dialogs/settings/ConstraintSettingsDialog.hpp"

#include "dialogs/settings/TableFieldItems.hpp"
#include "foundation/Language.hpp"

namespace {
constexpr int16_t TitleIndex = 9;
const SettingsLayout FirstLayout = TableLayout<ConstraintSettings, 0>(TitleIndex, {15, 14});
const SettingsLayout SecondLayout = TableLayout<ConstraintSettings, 1>(TitleIndex, {12, 11});

// The dialog keeps 16-bit values and writes them widened to the record's 32-bit fields.
const SettingsRecordAccess<ConstraintSettings>& Access = TableRecordAccess<ConstraintSettings>;
using Frame = SettingsDialog<ConstraintSettings>;

// The first layout's heading over its two pictures ("Force Triangulation"), in the user's language.
constexpr SettingsLabel Heading = {6, ImportTableBase, 1};

void Init(int16_t dialogId, Frame::Block& block) {
    Frame::Init(dialogId, block);
    if (block.layout->first) SetSettingsLabels(dialogId, &Heading, 1);
}

constexpr ModalDialog<Frame::Block>::Handlers Handlers = {Frame::Usable, Init,         Frame::Click, Frame::Change,
                                                          Frame::Close,  Frame::Track, Frame::Update};

constexpr DGDialCallBack Callback = Frame::CallbackWith<Handlers>;
}  // namespace

DialogAnswer RunConstraintSettingsDialog(ConstraintSettings& record, ConstraintSettings::Changed& changed,
                                         SettingsMode mode) {
    ConstraintSettingsBlock block;
    return Frame::RunInto(changed, block, record, FirstLayout, SecondLayout, Access, mode, Callback, Callback);
}
