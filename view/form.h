#pragma once

// A loaded form as the form player describes it to the engine. All texts are in the DOS code page.

#include "kernel/data/values/system_object.h"

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace core {
class QOL_Program;
class SimpleRecord;
class SimpleSection;
class SimpleTask;
}  // namespace core

namespace wxf {

struct WXF;

/// The form player's side of a control. The engine only asks whether an object has one.
class WXControl {
public:
    virtual ~WXControl() = default;

    /// For modules that add controls of their own to a form. Null when the player has no windows.
    [[nodiscard]] virtual QWidget* widget() const { return nullptr; }
};

enum class ObjectKind { Other = 0, Data = 1 };

/// One control, the form window itself, or the description of a template table.
struct WXObject : core::SystemObject {
    ObjectKind kind = ObjectKind::Other;  ///< for the form window: Data when it shows many records
    bool disableMode = false;
    std::string name;  ///< the field reference that it shows
    std::vector<std::string> params;
    std::unique_ptr<WXControl> control;
};

/// The values that a new record of a section starts with.
struct WXInit {
    struct Item {
        std::string name;
        std::string value;  ///< a field reference
    };

    std::string name;  ///< of the section
    bool multiRecord = false;
    std::vector<Item> items;
};

/// One page of a form; it edits the section of its name.
struct WXDialog {
    std::string name;
    WXF* owner = nullptr;
    WXObject formObject;
    std::unique_ptr<WXObject> templates;
    std::vector<std::unique_ptr<WXObject>> objects;

    // View commands.
    std::string onOpen;
    std::string onNew;
    std::string onShow;
    std::string onClose;

    /// The form player sets it when the user changes a value; the engine then asks before it drops the changes.
    bool changed = false;

    // What the page shows. The engine keeps them while the page is open; others only read them.
    core::SimpleTask* task = nullptr;
    core::SimpleSection* section = nullptr;
    core::SimpleRecord* record = nullptr;

    WXObject& addObject() { return *objects.emplace_back(std::make_unique<WXObject>()); }
};

/// A form file. The engine destroys it when the view ends, so the player's derived class may own the windows.
struct WXF {
    WXF() = default;
    WXF(const WXF&) = delete;
    WXF& operator=(const WXF&) = delete;
    virtual ~WXF() = default;

    std::vector<std::unique_ptr<WXDialog>> dialogs;  ///< the main one first
    std::vector<WXInit> inits;
    std::string comment;  ///< the template of the queue comment

    // The engine's.
    WXDialog* currentDialog = nullptr;
    core::QOL_Program* script = nullptr;
    bool isNew = false;

    [[nodiscard]] WXDialog& mainDialog() const { return *dialogs.front(); }

    WXDialog& addDialog(std::string name)
    {
        WXDialog& dialog = *dialogs.emplace_back(std::make_unique<WXDialog>());
        dialog.name = std::move(name);
        dialog.owner = this;
        return dialog;
    }
};

}  // namespace wxf
