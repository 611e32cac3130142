// Payment orders along the whole road while two workstations on one data folder are killed at random, the line to the
// bank is cut and writes fail. At the end every order whose save was confirmed is at the bank exactly once, every
// answer is here exactly once, and every table and settings file reads.

#include "account/query_table.h"
#include "kernel/data/tables/dbase/dbf_table.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "starter/practicebank/server.h"
#include "tests/support/exchange/exchange.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves it to the program to declare this. It is handed to posix_spawn so that a
// workstation inherits the test's environment.
extern char** environ;

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// A variable that is set but holds no number gives 0, not the default.
int setting(const char* variable, int otherwise)
{
    const char* value = std::getenv(variable);
    return value ? std::atoi(value) : otherwise;
}

/// A workstation's process, in a process group of its own so that a kill takes all of it.
class Workstation {
public:
    Workstation(std::vector<std::string> arguments) : arguments_(std::move(arguments)) { start(); }
    // Ends the process however the test leaves its scope, so a failed ASSERT leaves no workstation
    // running on the data folder.
    ~Workstation() { kill(); }
    // A copy would hold the same process id, and both would kill and reap it.
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;

    void start()
    {
        std::vector<char*> argv;
        // The pointers lead into arguments_, which the object keeps, so start() can pass them
        // without copying.
        for (std::string& argument : arguments_)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 makes the child the leader of a new group whose id is its own pid. That is why
        // kill() can signal -pid_.
        posix_spawnattr_setpgroup(&attributes, 0);
        // After a failed spawn pid_ is -1: hasEnded() then says true, wait() gives -1 and kill()
        // does nothing.
        if (posix_spawn(&pid_, argv.front(), nullptr, &attributes, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawnattr_destroy(&attributes);
    }

    /// Its exit code, or -1 when it did not end by itself.
    int wait()
    {
        int status = 0;
        if (pid_ < 0 || waitpid(pid_, &status, 0) != pid_)
            return -1;
        // Once reaped, the id may go to another process, so it is forgotten before anything can
        // signal it again.
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// As a power cut would end it.
    void kill()
    {
        if (pid_ < 0)
            return;
        ::kill(-pid_, SIGKILL);
        // Reaps the process, so that it is really gone before a successor starts on the same data.
        wait();
    }

    /// True when it has ended by itself, which it should not.
    [[nodiscard]] bool hasEnded()
    {
        // With WNOHANG, waitpid gives 0 while the process runs, and the answer is false. A process
        // already reaped or never started counts as ended.
        if (pid_ < 0 || waitpid(pid_, nullptr, WNOHANG) != pid_)
            return pid_ < 0;
        pid_ = -1;
        return true;
    }

private:
    std::vector<std::string> arguments_;
    pid_t pid_ = -1;
};

// A file that does not exist yet gives no lines, as with a log before its first confirmed order.
std::vector<std::string> linesOf(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

/// The order's name, as the workstation writes it into the purpose.
std::string orderOf(const practicebank::Document& document)
{
    constexpr std::string_view kPurpose = "PURPOSE = ";
    const std::size_t start = document.content.find(kPurpose);
    if (start == std::string::npos)
        return {};
    const std::size_t end = document.content.find_first_of("\r\n", start);
    // For "PURPOSE = A1-3\r\n" the prefix takes 10 characters and the \r ends the value, which
    // leaves "A1-3". Without a line end the rest of the content is taken.
    return document.content.substr(start + kPurpose.size(), end - start - kPurpose.size());
}

/// Every dBASE table and every settings file of the installation, with what is wrong with it.
std::vector<std::string> unreadableFiles(const std::string& root)
{
    std::vector<std::string> failures;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        const std::string folder = platform::storedPath(entry.path().parent_path()) + "\\";
        const std::string name = platform::storedPath(entry.path().filename());
        // A .dat file counts as a table only if its first byte is 0x03; others, and those that
        // cannot be read, are passed over here.
        const bool isTable =
            extension == ".dbf" ||
            (extension == ".dat" && platform::readFile(folder + name).value_or("").starts_with('\x03'));
        if (isTable) {
            core::DBFTable table("T", core::OpenFlags::ReadOnly, name, folder, false);
            bool found = table.getFirst();
            // Walks through the rows because damage may lie beyond the header. The walk stops
            // alike at the end and at an error, so the status afterwards tells the two apart; an
            // empty table passes.
            while (found)
                found = table.getNext();
            if (!table.isOpened())
                failures.push_back(entry.path().string() + " does not open");
            else if (table.status() == core::TableStatus::IoError)
                failures.push_back(entry.path().string() + " breaks off");
        } else if (extension == ".ini" || extension == ".mnu" || entry.path().filename() == "qtype.dat") {
            core::SimpleTask task;
            if (!task.readFile(folder + name))
                failures.push_back(entry.path().string() + " does not read");
        }
    }
    return failures;
}

// Runs in three stages: kills and cuts until enough orders are confirmed, then a lone workstation
// that finishes what is left, then the comparison of logs, bank and data folder. The comparison
// means something only after the work is drained.
TEST(Soak, EveryConfirmedOrderReachesTheBankOnceAndEveryAnswerArrivesOnce)
{
    const int orders = setting("SOAK_ORDERS", 60);
    const auto deadline = Clock::now() + std::chrono::seconds(setting("SOAK_SECONDS", 240));
    // The seed fixes the pauses, cuts, kills and the seeds handed to workstations. The timing of
    // the processes still varies, so a repeated seed need not repeat a run exactly.
    const unsigned seed = testing::UnitTest::GetInstance()->random_seed();
    std::mt19937 random(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);

    const test::Practice practice;
    practice.configure("Interface", "ShareMode", "1");
    practicebank::Server server(practice.storedPath("BANK"), practicebank::kAnyPort);
    // The port is known only once the server exists, and it must be in the settings before the
    // first workstation starts.
    practice.configure("VOR", "port", std::to_string(server.port()));
    const test::TempFolder logs;

    const std::string program = test::binPath("tests/soak_workstation");
    std::map<std::string, std::unique_ptr<Workstation>> stations;
    int starts = 0;
    auto startStation = [&](const std::string& tag) {
        const std::string name = tag + std::to_string(++starts);  // a new name for each start: its count begins at 1
        // The new process starts before the old object in the map is destroyed, so the caller
        // kills the old one first. The log goes by tag and outlives restarts, while the names in
        // it differ: A1-1, then perhaps A3-1.
        stations[tag] = std::make_unique<Workstation>(
            std::vector<std::string>{program, practice.storedPath(), logs.path(tag), name, std::to_string(random())});
    };
    auto confirmed = [&] {
        std::vector<std::string> names = linesOf(logs.path("A"));
        std::ranges::copy(linesOf(logs.path("B")), std::back_inserter(names));
        return names;
    };

    for (const char* tag : {"A", "B"})
        startStation(tag);
    while (confirmed().size() < static_cast<std::size_t>(orders) && Clock::now() < deadline) {
        // Waits 50 to 799 milliseconds, so that kills fall at different points of a workstation's
        // work, start included.
        std::this_thread::sleep_for(milliseconds(50 + random() % 750));
        if (random() % 3 == 0)
            server.cutAfterFrame(1 + static_cast<int>(random() % 14));
        const std::string tag = random() % 2 == 0 ? "A" : "B";
        // Without --drain a workstation works until it is killed, so an end of its own is a
        // failure, such as a login that did not succeed.
        ASSERT_FALSE(stations[tag]->hasEnded()) << "workstation " << tag << " ended by itself";
        stations[tag]->kill();
        startStation(tag);
    }
    // Both workstations must be gone, and the cuts switched off, before the last one tidies up
    // alone.
    stations.clear();
    server.cutAfterFrame(0);
    const std::size_t sentUnderFire = server.bank().documents().size();
    ASSERT_LT(Clock::now(), deadline) << "only " << confirmed().size() << " of " << orders << " orders were saved";

    // The first round always runs. Up to two more follow only while the bank still holds answers.
    for (int round = 0; round < 3 && (round == 0 || server.bank().waitingAnswers() != 0); ++round) {
        Workstation last({program, practice.storedPath(), logs.path("last"), "last", "0", "--drain"});
        // The exit code is 0 only when nothing waits for a signature or the bank and no answer is
        // left undecoded.
        ASSERT_EQ(last.wait(), 0) << "the last workstation left work undone";
    }
    EXPECT_EQ(server.bank().waitingAnswers(), 0u);

    std::map<std::string, int> atBank;
    std::set<std::string> receipts = {"00000001"};  // the welcome letter
    for (const practicebank::Document& document : server.bank().documents()) {
        ++atBank[orderOf(document)];
        receipts.insert(document.receiptId);
    }
    // Indexing the map gives 0 for an order the bank never got, so a lost order fails here as well
    // as a doubled one.
    for (const std::string& order : confirmed())
        EXPECT_EQ(atBank[order], 1) << order << " was confirmed";
    // Takes in orders that no log names: a kill can fall between saving an order and confirming
    // it. Such an order may be at the bank, but not twice.
    for (const auto& [order, count] : atBank)
        EXPECT_EQ(count, 1) << order << " is at the bank more than once";

    const test::LoggedIn person(practice);
    // A multiset keeps duplicates. With receipts 1 and 2 and answers 1, 2, 2 the comparison as
    // sets passes, and the sizes, 3 against 2, show the double.
    std::multiset<std::string> answers;
    account::QueryTable incoming(account::QueueBase::Incoming);
    for (bool found = incoming.getFirst(); found; found = incoming.getNext()) {
        answers.insert(incoming.row().bankId());
        EXPECT_FALSE(incoming.row().dest().empty()) << incoming.row().source() << " is not decoded";
    }
    EXPECT_EQ(std::set<std::string>(answers.begin(), answers.end()), receipts);
    EXPECT_EQ(answers.size(), receipts.size()) << "an answer is here twice";

    EXPECT_THAT(unreadableFiles(practice.path()), testing::IsEmpty());
    std::printf("%zu orders confirmed, %zu at the bank (%zu before the last workstation), %zu answers, %d starts\n",
                confirmed().size(), server.bank().documents().size(), sentUnderFire, answers.size(), starts);
}

}  // namespace
