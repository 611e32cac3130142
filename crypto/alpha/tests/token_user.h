#pragma once

#include "account/user.h"
#include "crypto/alpha/tests/certificate_user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/authority.h"
#include "platform/certs/carrier.h"
#include "platform/certs/tests/support/token_reader.h"
#include "platform/certs/trust.h"
#include "tests/support/qt/windows.h"

namespace sealalpha {

/// The director's keys and authorities on a token, whose PIN is asked on TfEtokenPsw.
class TokenUser : public CertificateUser {
protected:
    static inline const std::string kToken = "etoken:\\0001\\";
    static inline const std::string kPin = "4711";

    void SetUp() override
    {
        namespace certs = platform::certs;
        ASSERT_EQ(certs::copyCarrier(director.carrier, kToken), certs::Code::Ok);
        for (const std::string& file : certs::certificateFiles(certs::authorityFolder(director.carrier)))
            ASSERT_TRUE(certs::storeCertificate(certs::authorityFolder(kToken), *certs::Certificate::readFile(file)));
        account::getZBR_INIT()->get("KeyMP")->get(0)->add("KeyPath", kToken);
    }

    test::TokenReader reader{kPin};
    test::ModalScript script;
};

}  // namespace sealalpha
