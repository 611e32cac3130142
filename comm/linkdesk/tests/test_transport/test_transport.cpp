/*
 * Passes the session's block and its run on to the plan of the loading test; _FOLLOW_PLAN must
 * come before _START, which dereferences the plan.
 */
#include "comm/linkdesk/tests/test_transport/test_transport.h"

namespace {
test::TransportPlan* plan = nullptr;
}

EXPORTED void _FOLLOW_PLAN(test::TransportPlan* given)
{
    plan = given;
}
CHECK_EXPORT(test::kFollowPlan, _FOLLOW_PLAN);

EXPORTED bool _START(contracts::SeansBlock& block)
{
    plan->block = block;
    block.run = [] { return plan->run ? plan->run(plan->block) : contracts::RunResult::Completed; };
    return plan->acceptsBlock;
}
CHECK_EXPORT(contracts::TransportStartExport{"_START"}, _START);
