/*
 * Keeps the list of optional components and the marks of which are installed, both in one file.
 * The catalogue section lists them; a component counts as installed when its key is in the first
 * record of another section. Changes stay in memory until save().
 */
#include "modules/tunedesk/general/components.h"

#include "account/user.h"
#include "view/messages.h"

#include <algorithm>

namespace tunedesk {
namespace {

constexpr std::string_view kFile = "data\\cv_info.dat";
constexpr std::string_view kCatalogue = "Optional";
constexpr std::string_view kFirstVersion = "0.00.0000.0000";

/// The text is "[section]name".
Component componentOf(const std::string& key, const std::string& text)
{
    // "[Bank]Reports" has its bracket at 5, so head is "[Bank", the section "Bank" and the name
    // "Reports". An empty head is passed on as it is, because substr(1) would throw on it.
    const std::size_t bracket = text.find(']');
    const std::string head = text.substr(0, bracket);
    return {key, head.empty() ? head : head.substr(1), bracket == std::string::npos ? text : text.substr(bracket + 1)};
}

}  // namespace

// file_ is declared before read_, so it exists when this initialiser fills it.
Components::Components() : read_(file_.readFile(account::remakePath(kFile)))
{
    if (!read_)
        wxf::wxfErrorMessage("Ошибка чтения информации о компонентах"_dos);
    for (const auto& [key, text] : file_.record(kCatalogue)) {
        if (key != "Name")
            all_.push_back(componentOf(key, text));
    }
}

bool Components::isInstalled(const Component& component) const
{
    return std::ranges::any_of(file_, [&](const core::SimpleSection& section) {
        return section.name() != kCatalogue && !section.empty() && section.at(0)->has(component.key);
    });
}

void Components::install(const Component& component)
{
    file_.setRec(component.section).add(component.key, kFirstVersion);
}

void Components::uninstall(const Component& component)
{
    // Goes through the sections as isInstalled() does, not just component.section; a key left in
    // another one would still count as installed.
    for (core::SimpleSection& section : file_) {
        if (section.name() != kCatalogue && !section.empty())
            section.at(0)->del(component.key);
    }
}

void Components::save() const
{
    if (read_ && !file_.writeFile(account::remakePath(kFile)))
        wxf::wxfErrorMessage("Ошибка записи информации о компонентах"_dos);
}

}  // namespace tunedesk
