#include "bench/harness/comparison.h"
#include "crypto/beta/tests/support/carrier_user.h"
#include "crypto/delta/tests/support/certificate_user.h"
#include "platform/os/format_text.h"

#include <random>

namespace {

std::string order(std::mt19937& random)
{
    return formatText("[PAYMENT]\nNUM = %d\nACC = 407028%d\nSUM = %d\n", random(), random(), random());
}

/// Both signatures and the encryption, over that many orders, by the silent entry of the module that `User` sets up.
template <class User>
bench::Measurement signingRun(int orders, const std::function<void(User&, const std::string&)>& signAs)
{
    return [orders, signAs](benchmark::State& state) {
        std::mt19937 random;
        for ([[maybe_unused]] auto _ : state) {
            state.PauseTiming();
            std::optional<User> user(std::in_place);
            for (int row = 0; row < orders; ++row)
                user->queueDocument(user->kPaymentType, order(random));
            state.ResumeTiming();

            signAs(*user, user->kDirector);
            signAs(*user, user->kAccountant);

            state.PauseTiming();
            if (user->columnOf("STAT") != test::Texts(orders, "0"))
                state.SkipWithError("not every order was signed and encrypted");
            user.reset();
            state.ResumeTiming();
        }
    };
}

void signWithCarrier(sealbeta::CarrierUser& user, const std::string& signer)
{
    user.signAs(signer, user.kPassword, false);
}

void signWithUtility(sealdelta::CertificateUser& user, const std::string& signer)
{
    contracts::CryptoTask task = user.taskFor(account::QueueBase::Outgoing, signer);
    user.entry(contracts::kCodeFuncNv)(task);
}

const bench::Comparison carrierRun{"older-carrier module: coding 1,000 orders against 100",
                                   signingRun<sealbeta::CarrierUser>(1'000, signWithCarrier),
                                   signingRun<sealbeta::CarrierUser>(100, signWithCarrier), 15};

const bench::Comparison utilityRun{"utility module: coding 1,000 orders against 100",
                                   signingRun<sealdelta::CertificateUser>(1'000, signWithUtility),
                                   signingRun<sealdelta::CertificateUser>(100, signWithUtility), 15};

}  // namespace
