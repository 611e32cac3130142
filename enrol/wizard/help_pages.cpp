#include "enrol/wizard/help_pages.h"

#include <array>
#include <mutex>

// The pages are compiled into this library, which may be linked statically.
static void loadHelpPages()
{
    Q_INIT_RESOURCE(enrolwizard);
}

namespace enrolwizard {
namespace {

// Rows by PageKind, columns by mode 0 to 3.
constexpr std::array<std::array<const char*, 4>, 8> kPages{{
    {"step51.html", "step31.html", "step21.html", "step41.html"},
    {"step53.html", nullptr, "step22.html", nullptr},
    {"step54.html", nullptr, "step23.html", nullptr},
    {"step55.html", "step33.html", "step24.html", "step43.html"},
    {"step56.html", "step34.html", "step25.html", "step44.html"},
    {"step57.html", "step35.html", "step26.html", "step45.html"},
    {"step58.html", "step36.html", "step27.html", "step46.html"},
    {"step52.html", "step32.html", nullptr, "step42.html"},
}};

}  // namespace

QString helpPageName(PageKind page, WizardMode mode)
{
    const char* name = kPages.at(static_cast<std::size_t>(page)).at(static_cast<std::size_t>(mode));
    return name ? QString(name) : QString();
}

QString keysHelpPageName()
{
    return "step20.html";
}

QString helpFolder()
{
    static std::once_flag loaded;
    std::call_once(loaded, loadHelpPages);
    return ":/enrolwizard/help/";
}

}  // namespace enrolwizard
