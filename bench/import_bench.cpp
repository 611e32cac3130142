#include "bench/harness/comparison.h"

#include "modules/intakedesk/importer.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "tests/support/user/user_folder.h"
#include <algorithm>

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

// Reads a task file line by line and writes it out again as it goes, as a plug-in should for a file of any size.
constexpr char kLinePlugin[] = R"(#use_dll "practicelib.zbl"
    int main(pointer settings, string source, string result, string& comment, string& keys) {
      pointer file = openText(source);
      string line;
      if (!file) return 0;
      while (readLine(file, line)) appendText(result, line + "\r\n");
      closeText(file);
      return 1;
    })";

constexpr char kControl[] = R"(#use_dll "practicelib.zbl"
    int main(int kind, pointer document) {
      int number = valueIn(currentRecord(document), "N");
      return number % 10;
    })";

/// The user's import reads through the plug-in, and the control script checks each document it makes.
void readyToImport(const UserFolder& user, const std::string& name, std::string_view plugin)
{
    UserFolder::setSetting(intakedesk::kImportSection, "controlPP", "1");
    user.writeScript(name, plugin);
    user.writeScript(UserFolder::kData + "ctrl_imp.plg", kControl);
}

bench::Measurement importing(int orders, int flags)
{
    return [=](benchmark::State& state) {
        std::string text;
        for (int number = 0; number < orders; ++number)
            text += formatText("[PAYMENT]\nN = %d\nSUM = 123456\n", number);

        for (auto _ : state) {
            state.PauseTiming();
            const UserFolder user;
            readyToImport(user, "copy.plg", kPlugin);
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

/// The peak memory of an import of one document for each order, read by a plug-in from a file on the disk, which is
/// written a part at a time so that only the import itself holds memory.
bench::Measurement memoryOfImporting(int orders)
{
    return [=](benchmark::State& state) {
        for (auto _ : state) {
            state.PauseTiming();
            const UserFolder user;
            readyToImport(user, "lines.plg", kLinePlugin);
            const std::string file = user.folder.path("orders.txt");
            const std::string purpose(150, 'x');
            constexpr int kOrdersAtOnce = 10'000;
            for (int first = 0; first < orders; first += kOrdersAtOnce) {
                std::string text;
                for (int number = first; number < std::min(orders, first + kOrdersAtOnce); ++number)
                    text += formatText("[PAYMENT]\r\nN = %d\r\nSUM = 123456\r\nPURPOSE = %s\r\n", number, purpose);
                platform::appendToFile(file, text);
            }
            core::SimpleRecord plugin{
                {"Module", "lines.plg"}, {"FileName", "orders.txt"}, {"Flags", std::to_string(kDocumentForEach)}};
            bench::takePeakBytes();
            state.ResumeTiming();

            intakedesk::importByHand(plugin);
            if (!user.boxes.errors.empty())
                return state.SkipWithError(user.boxes.errors.front().c_str());
            state.counters[bench::kBytesCounter] = bench::takePeakBytes();
        }
    };
}

const bench::Comparison comparisons[] = {
    {"import: 10,000 orders in one document against 1,000", importing(10'000, kOneDocument),
     importing(1'000, kOneDocument), 15},
    {"import: 10,000 documents against 1,000", importing(10'000, kDocumentForEach), importing(1'000, kDocumentForEach),
     15},
    // Only the queue's index of its rows grows with the documents: the file's own records are not held.
    {"import: memory of 100,000 documents against 10,000", memoryOfImporting(100'000), memoryOfImporting(10'000), 3},
};

}  // namespace
