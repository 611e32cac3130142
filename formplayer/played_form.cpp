#include "formplayer/played_form.h"

namespace formdesk {
namespace {

constexpr std::size_t kMaxParams = 32;

std::vector<std::string> paramsOf(const Value& collection)
{
    std::vector<std::string> params;
    for (const WinText& param : collection.column("Param")) {
        if (params.size() < kMaxParams)
            params.push_back(WIN2DOS(param));
    }
    return params;
}

wxf::WXInit initListOf(const Component& page)
{
    wxf::WXInit init{WIN2DOS(page["WorkName"].text()), page["TypeDialog"].identifier() == "tdMultiple"};
    const std::vector<WinText> values = page["ParamList"].column("Value");
    for (const WinText& name : page["ParamList"].column("Name"))
        init.items.push_back({WIN2DOS(name), WIN2DOS(values[init.items.size()])});
    return init;
}

void describe(FormControl& control, TfmGen& window, wxf::WXDialog& dialog)
{
    wxf::WXObject& object = dialog.addObject();
    object.kind = control.holdsData() ? wxf::ObjectKind::Data : wxf::ObjectKind::Other;
    object.disableMode = control.design["DisableMode"].flag();
    object.name = control.dosText("WorkName");
    object.params = paramsOf(control.design["Params"]);
    object.control = std::make_unique<ControlLink>(window, &control);
    control.attach(object);

    // The buttons of a group have objects too, but only their group sets, reads and disables them.
    for (qsizetype count = control.innerButtons().size(); count > 0; --count) {
        wxf::WXObject& button = dialog.addObject();
        button.kind = wxf::ObjectKind::Data;
        button.control = std::make_unique<wxf::WXControl>();
    }
}

}  // namespace

PlayedForm::PlayedForm(std::unique_ptr<TfmGen> window) : window_(std::move(window))
{
    comment = WIN2DOS(window_->design()["Comment"].text());
    addPage(*window_);
    for (const std::unique_ptr<TfmGen>& child : window_->childForms())
        addPage(*child);
    window_->setCurrentForm(this);
}

void PlayedForm::addPage(TfmGen& window)
{
    const Component& page = window.design();
    const wxf::WXInit& init = inits.emplace_back(initListOf(page));

    wxf::WXDialog& dialog = addDialog(init.name);
    dialog.onOpen = WIN2DOS(page["On_Init"].text());
    dialog.onNew = WIN2DOS(page["On_New"].text());
    dialog.onShow = WIN2DOS(page["On_Show"].text());
    dialog.onClose = WIN2DOS(page["On_Close"].text());
    dialog.formObject.kind = init.multiRecord ? wxf::ObjectKind::Data : wxf::ObjectKind::Other;
    dialog.formObject.control = std::make_unique<ControlLink>(window, nullptr);
    if (std::vector<std::string> templates = paramsOf(page["Shablons"]); !templates.empty()) {
        dialog.templates = std::make_unique<wxf::WXObject>();
        dialog.templates->params = std::move(templates);
    }
    for (FormControl* control : flattened(window.controls()))
        describe(*control, window, dialog);
}

}  // namespace formdesk
