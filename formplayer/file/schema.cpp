/*
 * Decides whether a component tree is a form the player knows. A table gives each class a role and
 * a list of rules, put together from groups that several classes share. The check walks down from
 * the root: it finds the rule for a property, tests the value against it, tests by role whether a
 * child may lie in its parent, and then goes into the child. The first mismatch throws FormError,
 * which names the component.
 */
#include "formplayer/file/schema.h"

#include <algorithm>
#include <map>

namespace formdesk {
namespace {

// What a property's value must be; fits() holds the test for each kind. Ignored accepts a value of
// whatever type, but its names must still be listed, since an unlisted property makes the form
// fail.
enum class Kind { Flag, Number, Pixels, Text, Lines, Choice, Colour, Options, Reference, Items, Handler, Ignored };
using enum Kind;

/// Properties of one kind. Lists are words separated by blanks.
struct Rule {
    // Views into text that is not copied, so rules must be built from literals or other text that
    // lives as long as the table.
    std::string_view names;
    Kind kind;
    std::string_view words;  ///< the choices, or the properties of a collection's items
};

struct Rules : std::vector<Rule> {
    using vector::vector;

    // Gives a new list and leaves both operands alone, so one group can go into many classes. The
    // left rules come first, and check() takes the first rule that lists a name.
    Rules operator+(const Rules& more) const
    {
        Rules all = *this;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }
};

enum class Role { Form, Windowed, Graphic, Menu, MenuItem };

struct Class {
    Role role;
    Rules rules;
};

constexpr int kMaxPixels = 32767;

// The literals join into one string, so each line but the last must end in a blank; without it two
// names would merge into one that matches neither.
constexpr std::string_view kHandlers =
    "ControlMouseDown ButtonClick ControlEnter N2Click SaveMenuClick SaveAsMenuClick CreateMenuClick MenuClickClick "
    "menuTabOrderClick InitListClick WriteControls rbClick groupBoxClick ReleaseEvent LoadListEvent PropertyClick "
    "DropDownEvent ChangeEvent KeyPressEvent FormClick FormClose KeyDownFunc FormPaint PopupMenuFormPopup "
    "AlignControl DelControl SizeControl AddPage";

std::map<std::string_view, Class> describeClasses()
{
    // clang-format off
    const Rules control = {
        {"Left Top Width Height Font.Height Font.Size", Pixels},
        {"Visible Enabled", Flag},
        {"Hint Font.Name", Text},
        {"Color Font.Color", Colour},
        {"Font.Style", Options, "fsBold fsItalic fsUnderline fsStrikeOut"},
        {"Align", Choice, "alNone alTop alBottom alLeft alRight alClient"},
        {"OnClick OnDblClick OnChange OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp "
         "OnDragDrop OnDragOver OnEndDrag OnStartDrag OnDropDown OnResize",
         Handler},
        {"Tag Cursor Ctl3D ParentColor ParentCtl3D ParentFont ParentShowHint ParentBiDiMode ParentBackground BiDiMode "
         "ShowHint PopupMenu DragCursor DragMode DragKind HelpContext Anchors ImeMode ImeName Font.Charset Font.Pitch "
         "Constraints.MinWidth Constraints.MinHeight Constraints.MaxWidth Constraints.MaxHeight",
         Ignored},
    };
    // From here the groups build on each other: windowed, named, commands, data, typed, line. A
    // property added to one also reaches the classes built on a later one, so a change to data
    // changes CMemo, CEdit and CInputFormat too.
    const Rules windowed = control + Rules{{"TabOrder", Number}, {"TabStop", Flag}};
    const Rules caption = {{"Caption", Text}};
    const Rules alignment = {{"Alignment", Choice, "taLeftJustify taRightJustify taCenter"}};
    const Rules border = {{"BorderStyle", Choice, "bsNone bsSingle"}};
    const Rules wrapper = {{"CVisible CEnabled IndVisible IndEnabled", Flag}};
    // Not part of commands: CCheckGroup builds on commands and so refuses DisableMode, which
    // classes built on data accept.
    const Rules disableMode = {{"DisableMode", Flag}};
    const Rules named = windowed + wrapper + Rules{{"WorkName DllName", Text}, {"Params", Items, "Param"}};
    const Rules commands = named + Rules{{"CheckOnSave", Flag}, {"ChangeEvent ReleaseEvent", Text}};
    const Rules data = commands + disableMode;
    const Rules typed = data + border + Rules{{"ReadOnly", Flag}, {"HideSelection OEMConvert", Ignored}};
    const Rules line = typed + Rules{
        {"PasswordChar", Text},
        {"CharCase", Choice, "ecNormal ecUpperCase ecLowerCase"},
        {"AutoSize AutoSelect", Ignored},
    };
    const Rules group = caption + Rules{{"Items.Strings", Lines}, {"Columns", Number}};
    const Rules panel = caption + alignment + border + Rules{
        {"BevelInner BevelOuter", Choice, "bvNone bvLowered bvRaised bvSpace"},
        {"BevelWidth BorderWidth", Pixels},
        {"FullRepaint Locked", Ignored},
    };
    // Does not build on control: Left and Top are Ignored here, so they are not held to the Pixels
    // limit, and Visible or Hint on a menu is refused.
    const Rules menu = {
        {"OnPopup", Handler},
        {"Left Top Tag AutoMerge AutoPopup AutoHotkeys Alignment HelpContext", Ignored},
    };

    return {
        {"TfmGen", {Role::Form, control + caption + Rules{
            {"WorkName Comment On_Init On_New On_Show On_Close", Text},
            {"TypeDialog", Choice, "tdSingle tdMultiple"},
            {"CheckOnCancel IsChild", Flag},
            {"ParamList", Items, "Name Value"},
            {"ChildForms", Items, "NameForm Path"},
            {"Shablons", Items, "Param"},
            {"ClientWidth ClientHeight HScroll VScroll", Pixels},
            {"BorderStyle", Choice, "bsNone bsSingle bsSizeable bsDialog bsToolWindow bsSizeToolWin"},
            {"Menu ActiveControl", Reference},
            {"OnClose OnPaint", Handler},
            {"PixelsPerInch TextHeight Scaled OldCreateOrder Position KeyPreview BorderIcons FormStyle WindowState "
             "AutoScroll Icon.Data PrintScale HorzScrollBar.Range HorzScrollBar.Position HorzScrollBar.Visible "
             "VertScrollBar.Range VertScrollBar.Position VertScrollBar.Visible", Ignored}}}},
        {"CPanel", {Role::Windowed, windowed + wrapper + disableMode + panel}},
        {"CButton", {Role::Windowed, named + disableMode + caption + Rules{
            {"FunName", Text}, {"HotKey ModalResult", Number}, {"Default Cancel", Flag}}}},
        {"CMemo", {Role::Windowed, typed + alignment + Rules{
            {"Lines.Strings", Lines}, {"MaxLength", Number}, {"WordWrap WantReturns WantTabs", Flag},
            {"ScrollBars", Ignored}}}},
        {"CEdit", {Role::Windowed, line + alignment + Rules{{"Text", Text}, {"MaxLength", Number}}}},
        {"TLabel", {Role::Graphic, control + caption + alignment + Rules{
            {"AutoSize WordWrap", Flag}, {"FocusControl", Reference}, {"Layout", Choice, "tlTop tlCenter tlBottom"},
            {"Transparent ShowAccelChar", Ignored}}}},
        {"CCheckBox", {Role::Windowed, data + caption + alignment + Rules{
            {"Checked", Flag}, {"State", Choice, "cbUnchecked cbChecked cbGrayed"}, {"AllowGrayed", Ignored}}}},
        {"CRadioButton", {Role::Windowed, data + caption + alignment + Rules{{"Checked", Flag}}}},
        {"TGroupBox", {Role::Windowed, windowed + caption}},
        {"CListBox", {Role::Windowed, data + panel}},
        {"CComboBox", {Role::Windowed, data + Rules{
            {"Text LoadListEvent InitListFile", Text}, {"Items.Strings", Lines}, {"ItemIndex DropDownCount", Number},
            {"Collection", Items, "Name Value"}, {"Style ItemHeight MaxLength Sorted", Ignored}}}},
        {"CRadioGroup", {Role::Windowed, data + group + Rules{{"ItemIndex", Number}}}},
        {"CCheckGroup", {Role::Windowed, commands + group + Rules{{"ItemValue", Number}}}},
        {"CInputFormat", {Role::Windowed, line + Rules{
            {"FieldType", Choice, "frmInt frmLong frmMoney frmDate frmTime frmString"}, {"FieldSize", Number},
            {"Format Filter ValidError MinValue MaxValue Value", Text}, {"CheckEmpty", Flag}}}},
        {"TMoveControl", {Role::Windowed, windowed + Rules{{"Control", Reference}}}},
        {"TShape", {Role::Graphic, control + Rules{
            {"Shape", Choice, "stRectangle stSquare stRoundRect stRoundSquare stEllipse stCircle"},
            {"Brush.Color Pen.Color", Colour}, {"Pen.Width", Pixels}, {"Brush.Style Pen.Style", Reference},
            {"Pen.Mode", Ignored}}}},
        {"CBevel", {Role::Graphic, control + wrapper + Rules{
            {"Shape", Choice, "bsBox bsFrame bsTopLine bsBottomLine bsLeftLine bsRightLine bsSpacer"},
            {"Style", Ignored}}}},
        {"TMainMenu", {Role::Menu, menu}},
        {"TPopupMenu", {Role::Menu, menu}},
        {"TMenuItem", {Role::MenuItem, caption + Rules{
            {"Visible Enabled Checked", Flag}, {"ShortCut Tag", Number}, {"OnClick", Handler},
            {"Hint Break Default GroupIndex RadioItem HelpContext", Ignored}}}},
    };
    // clang-format on
}

const Class* findClass(const Component& component)
{
    // Built once, on the first call, and never changed, so the pointers handed out stay valid.
    static const auto kClasses = describeClasses();
    const auto found = kClasses.find(component.className);
    return found == kClasses.end() ? nullptr : &found->second;
}

// Compares whole words, so "bsNone bsSingle" holds bsNone but not bs. An empty word is not found
// as long as the list has single blanks and none in front; fits() relies on this for values that
// are not identifiers.
bool hasWord(std::string_view words, std::string_view word)
{
    while (!words.empty()) {
        const std::string_view first = words.substr(0, words.find(' '));
        if (first == word)
            return true;
        // Drops the word and its blank. The last word has no blank after it, so the count is held
        // to what is left.
        words.remove_prefix(std::min(words.size(), first.size() + 1));
    }
    return false;
}

bool fits(const Value& value, const Rule& rule)
{
    using std::ranges::all_of;
    const auto isListed = [&](std::string_view word) { return hasWord(rule.words, word); };
    const auto isText = [](const Value& line) { return line.as<WinText>() != nullptr; };
    // Each field present must be listed and hold text; a missing field is no error, and an empty
    // item passes.
    const auto isItem = [&](const Properties& item) {
        return all_of(item, [&](const Property& field) { return isListed(field.name) && isText(field.value); });
    };
    const auto* number = value.as<std::int64_t>();

    switch (rule.kind) {
    case Flag:
        return value.as<bool>();
    case Number:
        return number;
    case Pixels:
        // The limit holds in both directions: -32767 and 32767 pass, 32768 does not.
        return number && *number >= -kMaxPixels && *number <= kMaxPixels;
    case Text:
        return isText(value);
    case Lines:
        return value.as<List>() && all_of(value.as<List>()->values, isText);
    case Choice:
        // A value of another type yields an empty identifier, which no list contains, so it fails
        // here too.
        return isListed(value.identifier());
    case Colour:
        // Either a number or a name such as clRed; only the first two letters of the name are
        // tested.
        return number || value.identifier().starts_with("cl");
    case Options:
        return value.as<Set>() && all_of(value.as<Set>()->names, isListed);
    case Reference:
        return value.as<Identifier>() || value.as<Nil>();
    case Items:
        return value.as<Collection>() && all_of(value.as<Collection>()->items, isItem);
    case Handler:
        // Nil passes, so an event may be left without a handler; a name outside kHandlers fails
        // the whole form.
        return hasWord(kHandlers, value.identifier()) || value.as<Nil>();
    case Ignored:
        break;
    }
    return true;
}

// Menus and menu items take only menu items. A form takes menus and controls, a windowed control
// takes controls only, and a graphic one takes nothing. The Form role fits under no parent, so a
// TfmGen can only be the root.
bool mayHold(Role parent, Role child)
{
    if (parent == Role::Menu || parent == Role::MenuItem)
        return child == Role::MenuItem;
    const bool isControl = child == Role::Windowed || child == Role::Graphic;
    return (parent == Role::Form && child == Role::Menu) || (parent != Role::Graphic && isControl);
}

// Joins the raw bytes of the names first and then converts the whole text, since FormError carries
// UTF-8. For a component called memo it may read "memo: unknown class TMemo". Callers rely on its
// never returning: they use the rule or class they tested right after it.
[[noreturn]] void refuse(const Component& component, const std::string& complaint)
{
    throw FormError(platform::toUtf8(WinText::fromBytes(component.name + ": " + complaint)));
}

// A component's own properties are checked before its children, so a bad parent is reported ahead
// of a bad child. Recursion goes as deep as the components nest, which the stream reader has
// limited for forms read from a file.
void check(const Component& component, const Class& known)
{
    for (const Property& property : component.properties) {
        const auto rule =
            std::ranges::find_if(known.rules, [&](const Rule& each) { return hasWord(each.names, property.name); });
        if (rule == known.rules.end())
            refuse(component, component.className + " has no property " + property.name);
        if (!fits(property.value, *rule))
            refuse(component, "wrong value of " + property.name);
    }
    for (const Component& child : component.children) {
        const Class* childClass = findClass(child);
        if (!childClass)
            refuse(child, "unknown class " + child.className);
        if (!mayHold(known.role, childClass->role))
            refuse(child, child.className + " cannot lie in " + component.className);
        check(child, *childClass);
    }
}

}  // namespace

void checkForm(const Component& root)
{
    const Class* known = findClass(root);
    if (!known || known->role != Role::Form)
        refuse(root, "a form must be a TfmGen");
    check(root, *known);
}

bool isWindowed(const Component& component)
{
    const Class* known = findClass(component);
    return known && known->role == Role::Windowed;
}

}  // namespace formdesk
