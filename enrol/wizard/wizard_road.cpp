#include "enrol/wizard/wizard_road.h"

#include <array>

namespace enrolwizard {
namespace {

constexpr std::optional<Step> kNowhere;

struct Road {
    Step from;
    Outcome outcome;
    /// By mode: new keys, certificate request, new organisation, scheduled key change.
    std::array<std::optional<Step>, 4> to;
};

// Going back from the details leads to the introduction, not to the choice that may have come between: the user chose
// there already. The wizards that take a configured organisation as it is skip its details and accounts both ways.
constexpr Road kRoads[] = {
    {kIntroductionStep, Outcome::Next, {kDetailsStep, kSummaryStep, kDetailsStep, kSummaryStep}},
    {kIntroductionStep, Outcome::ToChoice, {kChoiceStep, kChoiceStep, kNowhere, kChoiceStep}},
    {kChoiceStep, Outcome::Next, {kDetailsStep, kSummaryStep, kNowhere, kSummaryStep}},
    {kChoiceStep, Outcome::Back, {kIntroductionStep, kIntroductionStep, kNowhere, kIntroductionStep}},
    {kDetailsStep, Outcome::Next, {kAccountsStep, kNowhere, kAccountsStep, kNowhere}},
    {kDetailsStep, Outcome::Back, {kIntroductionStep, kNowhere, kIntroductionStep, kNowhere}},
    {kAccountsStep, Outcome::Next, {kSummaryStep, kNowhere, kSummaryStep, kNowhere}},
    {kAccountsStep, Outcome::Back, {kDetailsStep, kNowhere, kDetailsStep, kNowhere}},
    {kSummaryStep, Outcome::Next, {kKeysStep, kKeysStep, kKeysStep, kKeysStep}},
    {kSummaryStep, Outcome::Back, {kAccountsStep, kIntroductionStep, kAccountsStep, kIntroductionStep}},
    {kKeysStep, Outcome::Next, {kSendingStep, kSendingStep, kSendingStep, kSendingStep}},
    {kKeysStep, Outcome::Back, {kSummaryStep, kSummaryStep, kSummaryStep, kSummaryStep}},
    {kSendingStep, Outcome::Next, {kPrintingStep, kPrintingStep, kPrintingStep, kPrintingStep}},
    {kSendingStep, Outcome::Back, {kKeysStep, kKeysStep, kKeysStep, kKeysStep}},
};

}  // namespace

std::optional<Step> nextStep(Step from, WizardMode mode, Outcome outcome)
{
    if (outcome == Outcome::Stay)
        return from;
    for (const Road& road : kRoads)
        if (road.from == from && road.outcome == outcome)
            return road.to.at(static_cast<std::size_t>(mode));
    return kNowhere;
}

}  // namespace enrolwizard
