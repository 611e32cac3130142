#include "bench/harness/comparison.h"
#include "modules/intakedesk/importer.h"
#include "platform/os/format_text.h"
#include "tests/support/user/user_folder.h"

namespace {

using test::UserFolder;

constexpr int kOneDocument = 0;
constexpr int kDocumentForEach = 2;

constexpr char kPlugin[] = R"(#use_dll "practicelib.zbl"
    int main(pointer settings, string source, string result, string& comment, string& keys) {
      pointer orders = newDocument();
      int copied = readDocument(orders, source) && writeDocument(orders, result);
      deleteDocument(orders);
      comment = "N #N#: #+SUM#";
      return copied;
    })";

constexpr char kControl[] = R"(#use_dll "practicelib.zbl"
    int main(int kind, pointer document) {
      int number = valueIn(currentRecord(document), "N");
      return number % 10;
    })";

bench::Measurement importing(int orders, int flags)
{
    return [=](benchmark::State& state) {
        std::string text;
        for (int number = 0; number < orders; ++number)
            text += formatText("[PAYMENT]\nN = %d\nSUM = 123456\n", number);

        for (auto _ : state) {
            state.PauseTiming();
            const UserFolder user;
            UserFolder::setSetting(intakedesk::kImportSection, "controlPP", "1");
            user.writeScript("copy.plg", kPlugin);
            user.writeScript(UserFolder::kData + "ctrl_imp.plg", kControl);
            user.writeText("orders.txt", text);
            core::SimpleRecord plugin{
                {"Module", "copy.plg"}, {"FileName", "orders.txt"}, {"Flags", std::to_string(flags)}};
            state.ResumeTiming();

            intakedesk::importByHand(plugin);
            if (!user.boxes.errors.empty())
                return state.SkipWithError(user.boxes.errors.front().c_str());
        }
    };
}

const bench::Comparison comparisons[] = {
    {"import: 10,000 orders in one document against 1,000", importing(10'000, kOneDocument),
     importing(1'000, kOneDocument), 15},
    {"import: 10,000 documents against 1,000", importing(10'000, kDocumentForEach), importing(1'000, kDocumentForEach),
     15},
};

}  // namespace
