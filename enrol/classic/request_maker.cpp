#include "enrol/classic/request_maker.h"

#include "enrol/classic/classic_request.h"
namespace enrolclassic {

RequestMaker::RequestMaker(Tdm& dataModule) : dm(dataModule)
{
    subscription_ = dm.mdOrg.subscribe([this] {
        if (attached_)
            refreshSignatures();
    });
    refreshSignatures();
}

RequestMaker::~RequestMaker()
{
    dm.mdOrg.unsubscribe(subscription_);
}

void RequestMaker::refreshSignatures()
{
    mdSign.clear();
    if (const OrgRow* org = dm.mdOrg.current()) {
        for (const LinkRow& link : dm.linksOf(org->id))
            mdSign.append({link.userName, link.sign == kFirstSign ? "Первая"_win : "Вторая"_win, link.userId});
        mdSign.post();
        mdSign.first();
    }
}

template <class Action>
void RequestMaker::detached(const Action& action)
{
    attached_ = false;
    action();
    attached_ = true;
    refreshSignatures();
}

void RequestMaker::insertOrganisation()
{
    detached([this] { dm.editOrganisation(true); });
}

void RequestMaker::deleteOrganisation()
{
    detached([this] {
        // Its links stay: they name the organisation only by its number, which is never given again.
        if (dm.mdOrg.current() && dm.confirmDeletion())
            dm.mdOrg.removeCurrent();
    });
}

void RequestMaker::editOrganisation()
{
    detached([this] { dm.editOrganisation(false); });
}

void RequestMaker::insertSignature()
{
    dm.addSignature();
    refreshSignatures();
}

void RequestMaker::deleteSignature()
{
    const SignRow* selected = mdSign.current();
    if (!selected || !dm.confirmDeletion())
        return;
    dm.removeSignature(selected->userId);
    refreshSignatures();
}

bool RequestMaker::makeRequest() const
{
    return sendClassicRequest(dm);
}

}  // namespace enrolclassic
