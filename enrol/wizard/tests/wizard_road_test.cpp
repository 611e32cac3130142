/*
 * Checks the wizard's step order as a graph, calling nextStep directly without opening a window.
 * One test follows whole roads forward and back and compares them with written-out lists; the
 * other explores what can be reached in a mode and holds it against the help pages and the page
 * table. An empty optional from nextStep means that no step follows.
 */
#include "enrol/wizard/wizard_road.h"

#include "enrol/wizard/help_pages.h"
#include "enrol/wizard/step_pages.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace enrolwizard {
namespace {

using testing::ElementsAreArray;

// Listed by hand, so a new mode must be added here for the reachability test to cover it.
constexpr WizardMode kModes[] = {WizardMode::NewKeys, WizardMode::CertificateRequest, WizardMode::NewOrganisation,
                                 WizardMode::ScheduledKeyChange};

// Stops a road that runs in a circle, which then fails the comparison instead of hanging; the
// longest expected road has 8 steps.
constexpr int kLongerThanAnyRoad = 12;

/// The steps from `from` while each answers `outcome`; the first answers `first`.
std::vector<int> road(WizardMode mode, Step from, Outcome first, Outcome outcome)
{
    // The start is part of the result, and `first` is used for one move only: NewKeys with
    // ToChoice goes 1, 10, and then Next leads on to 2, 3, 6, 7, 8, 9.
    std::vector<int> steps{from};
    for (auto at = nextStep(from, mode, first); at && steps.size() < kLongerThanAnyRoad;
         at = nextStep(*at, mode, outcome))
        steps.push_back(*at);
    return steps;
}

TEST(WizardRoad, LeadsEachWizardFromTheIntroductionToThePrintingAndBack)
{
    // The way back starts at 8, since printing cannot be left backwards, and its lists are the
    // same whether or not step 10 was shown on the way forward.
    const struct {
        WizardMode mode;
        Outcome introduction;  ///< Next for one configured organisation, ToChoice for several
        std::vector<int> forward, back;
    } roads[] = {
        {WizardMode::NewKeys, Outcome::Next, {1, 2, 3, 6, 7, 8, 9}, {8, 7, 6, 3, 2, 1}},
        {WizardMode::NewKeys, Outcome::ToChoice, {1, 10, 2, 3, 6, 7, 8, 9}, {8, 7, 6, 3, 2, 1}},
        {WizardMode::CertificateRequest, Outcome::Next, {1, 6, 7, 8, 9}, {8, 7, 6, 1}},
        {WizardMode::CertificateRequest, Outcome::ToChoice, {1, 10, 6, 7, 8, 9}, {8, 7, 6, 1}},
        {WizardMode::NewOrganisation, Outcome::Next, {1, 2, 3, 6, 7, 8, 9}, {8, 7, 6, 3, 2, 1}},
        {WizardMode::ScheduledKeyChange, Outcome::Next, {1, 6, 7, 8, 9}, {8, 7, 6, 1}},
        {WizardMode::ScheduledKeyChange, Outcome::ToChoice, {1, 10, 6, 7, 8, 9}, {8, 7, 6, 1}},
    };
    for (const auto& [mode, introduction, forward, back] : roads) {
        const int shown = static_cast<int>(mode);
        EXPECT_THAT(road(mode, kIntroductionStep, introduction, Outcome::Next), ElementsAreArray(forward)) << shown;
        // The printing step is the last: Forward there is the window's Done, and there is no way back.
        EXPECT_EQ(nextStep(kPrintingStep, mode, Outcome::Next), std::nullopt) << shown;
        EXPECT_EQ(nextStep(kPrintingStep, mode, Outcome::Back), std::nullopt) << shown;
        EXPECT_THAT(road(mode, kSendingStep, Outcome::Back, Outcome::Back), ElementsAreArray(back)) << shown;
        // Stay must give the same step, not an empty optional, which would read as the end of the
        // road.
        for (const int step : forward)
            EXPECT_EQ(nextStep(static_cast<Step>(step), mode, Outcome::Stay), static_cast<Step>(step)) << shown;
    }
    // The choice is passed over on the way back: the user has chosen already.
    for (const WizardMode mode : {WizardMode::NewKeys, WizardMode::CertificateRequest, WizardMode::ScheduledKeyChange})
        EXPECT_EQ(nextStep(kChoiceStep, mode, Outcome::Back), kIntroductionStep) << static_cast<int>(mode);
    // A new organisation is not chosen from a list, so this mode has no road to the choice step.
    EXPECT_EQ(nextStep(kIntroductionStep, WizardMode::NewOrganisation, Outcome::ToChoice), std::nullopt);
}

TEST(WizardRoad, ReachesInEachWizardExactlyThePagesThatHaveItsHelp)
{
    const StepPages pages = wizardPages();
    const std::map<Step, PageKind> kinds = {
        {kIntroductionStep, PageKind::Introduction},
        {kDetailsStep, PageKind::Details},
        {kAccountsStep, PageKind::Accounts},
        {kSummaryStep, PageKind::Summary},
        {kKeysStep, PageKind::Keys},
        {kSendingStep, PageKind::Sending},
        {kPrintingStep, PageKind::Printing},
        {kChoiceStep, PageKind::Choice},
    };
    // Stay is left out because it leads back to the same step and can reach nothing new.
    constexpr Outcome kOutcomes[] = {Outcome::Next, Outcome::Back, Outcome::ToChoice};
    for (const WizardMode mode : kModes) {
        std::set<Step> reached{kIntroductionStep};
        // Searches the graph from the introduction. A step is queued only when the set did not
        // hold it yet, so the circles made by Next and Back still come to an end.
        for (std::vector<Step> next{kIntroductionStep}; !next.empty();) {
            const Step from = next.back();
            next.pop_back();
            for (const Outcome outcome : kOutcomes)
                if (const auto to = nextStep(from, mode, outcome); to && reached.insert(*to).second)
                    next.push_back(*to);
        }
        // Fails both ways: for a reached step without help and for help on a step that cannot be
        // reached. CertificateRequest passes over steps 2 and 3, so their help names must be empty
        // in that mode.
        for (const auto& [step, kind] : kinds)
            EXPECT_EQ(reached.contains(step), !helpPageName(kind, mode).isEmpty())
                << "step " << step << " in mode " << static_cast<int>(mode);
        // Checked one way only: the table may hold a page that this mode does not reach.
        for (const Step step : reached)
            EXPECT_TRUE(pages.contains(step)) << "step " << step << " has no page";
    }
}

}  // namespace
}  // namespace enrolwizard
