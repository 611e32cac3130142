/*
 * Fills the wizard's data module with one finished registration, so that a test deriving from the
 * fixture starts from posted and linked rows. The order follows the links: the organisation's id
 * goes into the account rows, and the ids of the signatures go into the roles and the certificate
 * requests. The texts deliberately mix Cyrillic with quotes, ampersands and angle brackets, which
 * code that writes them into markup has to escape.
 */
#include "enrol/wizard/tests/request_fixture.h"

#include "account/user.h"

namespace enrolwizard::test {

// Joins the name to the send path first and converts the whole, so the result is Windows text like
// the other fields of the module.
WinText FilledRequest::requestPath(std::string_view name)
{
    return DOS2WIN(account::getSendPath() + std::string(name));
}

FilledRequest::FilledRequest()
{
    setSetting("SetMod", "Login", "client7");
    // A header line and one word are enough to tell the two files apart, but they do not parse as
    // certificate requests.
    folder.write(kSend + "c00001.req", "-----BEGIN CERTIFICATE REQUEST-----\nfirst\n");
    folder.write(kSend + "c00002.req", "-----BEGIN CERTIFICATE REQUEST-----\nsecond\n");

    Organisation& organisation = module.editOrganisation();
    organisation.name = "ООО \"Ромашка & Ко\""_win;
    organisation.address = "Москва &< ул. Ленина, 1"_win;
    organisation.dest = "Москва, ул. Тверская, 2"_win;
    organisation.orgReg = "Свидетельство 77 N 0001, ИФНС 1, 01.01.2001"_win;
    organisation.telef = "+7 495 123-45-67"_win;
    organisation.email = "info@romashka.ru"_win;
    organisation.comment = "<b>"_win;
    module.mdOrg.post();
    const int org = module.orgId();
    for (const char* account : {"40702810900000000001", "40702840900000000002", "40702810900000000003"}) {
        module.mdAcc.append({.account = WinText::fromBytes(account), .orgId = org});
        module.mdAcc.post();
    }

    // The id is taken from the appended row itself, because the roles and requests below refer to
    // the signature by it.
    const int first = module.mdSign
                          .append({.name = "Иванов Иван Иванович"_win,
                                   .dir = "mespro\\ИвановИИ\\"_win,
                                   .blockWord = "Ромашка"_win,
                                   .uid = "{0A1B2C3D-0000-4000-8000-000000000001}"_win})
                          .id;
    module.mdSign.post();
    const int second = module.mdSign
                           .append({.name = "Петрова Анна"_win,
                                    .dir = "mespro\\ПетроваА\\"_win,
                                    .uid = "{0A1B2C3D-0000-4000-8000-000000000002}"_win})
                           .id;
    module.mdSign.post();
    // The two roles differ in their number and in the last flag, so both values of the flag occur.
    module.addSignatureRole(first, 1, "Иванов Иван Иванович"_win, false);
    module.addSignatureRole(second, 2, "Петрова Анна"_win, true);

    module.mdSert.append({.pathReq = requestPath("c00001.req"),
                          .title = "Директор"_win,
                          .commonName = "Иванов Иван Иванович"_win,
                          .signId = first,
                          .mSerya = "770-001"_win,
                          .mNumber = "4501 123456"_win,
                          .mVidan = "ОВД \"Арбат\" г. Москвы"_win,
                          .mDataVid = Date{1, 2, 2003}});
    module.mdSert.post();
    // Leaves the passport fields and the date unset and carries a remark instead, the reverse of
    // the first request.
    module.mdSert.append({.pathReq = requestPath("c00002.req"),
                          .title = "Главный бухгалтер"_win,
                          .commonName = "Петрова Анна"_win,
                          .signId = second,
                          .mPrim = "без печати"_win});
    module.mdSert.post();
}

}  // namespace enrolwizard::test
