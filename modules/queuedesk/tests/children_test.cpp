// The entries below the screens: saved filters and further archives.

#include "account/auxiliary_bases.h"
#include "modules/queuedesk/filters/queue_filter.h"
#include "modules/queuedesk/tests/screens_fixture.h"

#include <QAbstractButton>
#include <QTreeWidget>

namespace queuedesk {
namespace {

using testing::Contains;
using testing::Field;
using testing::Key;
using testing::Not;

QTreeWidget& typeList(QWidget& editor)
{
    return *editor.findChild<QTreeWidget*>();
}

// Replaces the selection instead of adding to it. Each type must match the text of a list entry
// exactly, and it has to be offered by the editor, because the first match is taken without a
// check.
void chooseTypes(QWidget& editor, const QStringList& types)
{
    typeList(editor).clearSelection();
    for (const QString& type : types)
        typeList(editor).findItems(type, Qt::MatchExactly).at(0)->setSelected(true);
}

using Filters = Screens;

// Two filters are saved under one screen, and each then has to list just its own documents. The
// first takes types 16 and 18 with status 32, the second takes type 16 with no status. The
// document of type 6 fits neither, so it shows up if the type part is ignored.
TEST_F(Filters, SavedFilterBecomesAnEntryAtTheNextStart)
{
    addType({{"TYPE", "18"}, {"NAME", "Требование"_dos}});
    writeText(kData + "status.ini", "[StatusDoc]\nCode = 1\nName = Передан\n[StatusDoc]\nCode = 32\nName = Принят\n");
    queueWithStatus(16, 32, "16 accepted");
    queueWithStatus(16, 1, "16 sent");
    queueWithStatus(18, 32, "18 accepted");
    queueWithStatus(6, 32, "6 accepted");

    select("SENDED");
    test::ModalScript script;
    script.then([](QWidget& editor) {
        test::typeText("Принятые");
        // Saving with a name but no type is refused and leaves the editor open, so the same step
        // can go on to choose types and save again.
        test::clickButton(editor, "Сохранить");
        chooseTypes(editor, {"18", "16"});
        test::findButton(editor, "Принят")->click();
        test::saveScreenshot(editor, "queues-filter-editor");
        test::clickButton(editor, "Сохранить");
    });
    // No status is picked here, so this filter lets every status of type 16 through: both "16
    // accepted" and "16 sent" are expected under SENDED@2.
    script.then([](QWidget& editor) {
        chooseTypes(editor, {"16"});
        test::clickButton(editor, "Сохранить");
    });
    send(Command::AddFilter);
    send(Command::AddFilter);
    EXPECT_THAT(boxes.messages,
                ElementsAre("Необходимо выбрать хотя бы один тип документа",
                            "Фильтр успешно добавлен и будет доступен после презагрузки программы.", testing::_));
    const auto saved = account::openFilterBase("sendflt.dbf");
    // The saved filter is the second record, so the test steps past the first one before reading.
    ASSERT_TRUE(saved->getFirst() && saved->getNext());
    // The types are stored in ascending order though they were picked as 18, 16. Each type is
    // followed by a comma, one more comma leads the list, and the status comes last behind "->".
    EXPECT_EQ(account::QueueRow(*saved).text("FILTER"), ",16,18,->32");

    // New filters become entries when the program starts, so the captions can be checked only
    // after a restart.
    restart();
    EXPECT_EQ(shell->entries.at("SENDED@1").caption, "Принятые"_win);
    select("SENDED@1");
    EXPECT_THAT(shown(), ElementsAre("16 accepted", "18 accepted"));
    select("SENDED@2");
    EXPECT_THAT(shown(), ElementsAre("16 accepted", "16 sent"));

    send(Command::DeleteFilter);
    EXPECT_THAT(shell->entries, Not(Contains(Key("SENDED@2"))));
    // On the plain SENDED entry there is no filter to delete, so the command must leave SENDED@1
    // alone. The restart shows that the deletion of SENDED@2 was stored and not just taken off the
    // screen.
    select("SENDED");
    send(Command::DeleteFilter);
    restart();
    EXPECT_THAT(shell->entries, testing::AllOf(Contains(Key("SENDED@1")), Not(Contains(Key("SENDED@2")))));
}

TEST_F(Filters, SelectionThatDoesNotFitIsRefused)
{
    // Twenty types of three digits need one leading comma plus 20 × 4 characters, which is 81 and
    // too long for a filter.
    for (int type = 100; type < 140; type += 2)
        addType({{"TYPE", std::to_string(type)}, {"NAME", "x"}});
    select("WORK");
    test::ModalScript script;
    script.then([](QWidget& editor) {
        typeList(editor).selectAll();
        test::clickButton(editor, "Сохранить");
        // The refusal keeps the editor open, so the step has to cancel it; otherwise the modal
        // call would not return.
        test::clickButton(editor, "Отменить");
    });
    send(Command::AddFilter);
    EXPECT_THAT(boxes.messages, ElementsAre("Выбрано слишком много типов документов"));
    EXPECT_EQ(account::openFilterBase("mainflt.dbf")->getRecNum(), 1);

    // The boundary in numbers: 26 entries of "10," plus the leading comma make 1 + 26 × 3 = 79
    // characters, which still fits. A status adds "->1" and brings the text to 82, so no filter is
    // made. Repeated types are not merged.
    EXPECT_EQ(QueueFilter::of(std::vector(26, 10), std::nullopt)->text().size(), 79U);
    EXPECT_FALSE(QueueFilter::of(std::vector(26, 10), 1));
}

TEST_F(Filters, EachSideOffersItsOwnTypes)
{
    const auto kind = [](int type, std::string_view name) {
        return testing::AllOf(Field(&DocumentKind::type, type), Field(&DocumentKind::name, name));
    };
    // The order counts as well as the content: 16 comes before 2, so the list is not sorted by
    // number.
    EXPECT_THAT(filterableTypes(contracts::Origin::Outgoing),
                ElementsAre(Field(&DocumentKind::type, 16), kind(2, "Записка"_dos)));
    EXPECT_THAT(filterableTypes(contracts::Origin::Incoming),
                ElementsAre(kind(17, "Ответ"_dos), kind(3, "Записка"_dos)));
}

class Archives : public Screens {
protected:
    // Adds an archive from the incoming side, whatever was selected before, and leaves ARCH_IN
    // selected. The step refers to the arguments, which is fine because the command returns only
    // after the editor has closed.
    void addArchive(const QString& name, const QString& path)
    {
        select("ARCH_IN");
        test::ModalScript script;
        script.then([&](QWidget& editor) {
            test::typeText(name + '\t' + path);
            test::saveScreenshot(editor, "queues-archive-editor");
            test::typeText("\n");
            // An accepted entry closes the editor by itself; a refused one leaves it open, and
            // this close then ends the modal call.
            editor.close();
        });
        send(Command::AddArchive);
    }

    // Moves to the last record through one call and reads it through another, so it relies on both
    // calls giving the same open table with its position kept. With no archive registered the path
    // read is kNoPath.
    static std::string lastPath()
    {
        EXPECT_TRUE(account::openArchBase()->getLast());
        return account::QueueRow(*account::openArchBase()).text("PATH");
    }
};

TEST_F(Archives, ArchiveIsAddedRenamedAndForgottenOnBothSides)
{
    addArchive("Прошлый год", "DATA\\OLD\\");
    // The trailing backslash typed by the user is dropped before the path is stored.
    EXPECT_EQ(lastPath(), "DATA\\OLD");
    EXPECT_TRUE(folder.exists("DATA/OLD/SEND") && folder.exists("DATA/OLD/RECEIVE"));
    // The archive was added from the incoming side, yet it also appears on the outgoing one: both
    // entries stand for a single record.
    EXPECT_EQ(shell->entries.at("ARCH_OUT@1").caption, "Прошлый год"_win);

    restart();
    select("ARCH_OUT@1");
    test::ModalScript script;
    script.then([](QWidget&) { test::typeText("Старое\n"); });
    send(Command::RenameArchive);
    EXPECT_EQ(shell->entries.at("ARCH_IN@1").caption, "Старое"_win);
    EXPECT_EQ(lastPath(), "DATA\\OLD");

    // The first question is answered with no and the second with yes, so the entry has to survive
    // the first command and vanish after the second.
    boxes.answers = {0, 1};
    send(Command::DeleteArchive);
    EXPECT_THAT(shell->entries, Contains(Key("ARCH_IN@1")));
    send(Command::DeleteArchive);
    EXPECT_THAT(shell->entries, Not(Contains(Key(testing::HasSubstr("@")))));
    // Deleting an archive removes its description only; its tables stay on disk.
    EXPECT_TRUE(folder.exists("DATA/OLD/arch1out.dbf"));

    // The plain archive has no description to delete, so no third question may be asked.
    select("ARCH_OUT");
    send(Command::DeleteArchive);
    EXPECT_THAT(boxes.questions, ElementsAre("Удалить описание архива ?", "Удалить описание архива ?"));
    EXPECT_EQ(lastPath(), account::kNoPath);
}

TEST_F(Archives, UnusableArchiveIsNotRegistered)
{
    // An empty name or an empty path is turned down without an error box, which is why four
    // attempts give just two errors. The third fails because the folder cannot be created, the
    // fourth because 81 characters exceed the limit of 80.
    addArchive("", "DATA\\A");
    addArchive("a", "");
    addArchive("a", "NO\\SUCH");
    addArchive("a", QString(81, 'x'));
    // The folder is named as this system writes paths.
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка создания каталога " + folder.path("NO/SUCH"),
                                          "Имя каталога не может быть длиннее 80 символов"));
    EXPECT_EQ(lastPath(), account::kNoPath);
}

TEST_F(Archives, DocumentsMoveWithinASideOnly)
{
    queueDocument(kPaymentAnswerType, "text", "answer", QueueBase::IncomingArchive);
    addArchive("old", "OLD");
    EXPECT_FALSE(shell->QueryEntry("ARCH_OUT@1", contracts::Origin::Incoming));
    EXPECT_FALSE(shell->QueryEntry("WORK", contracts::Origin::Incoming));
    EXPECT_FALSE(shell->QueryEntry("SENDED", contracts::Origin::Outgoing));
    EXPECT_TRUE(shell->QueryEntry("ARCH_IN@1", contracts::Origin::Incoming));

    // ARCH_IN is still selected from addArchive, so this drop carries the answer from the plain
    // archive to the added one. The last check, on the plain archive's table, shows that it was
    // moved and not copied.
    dropOn("ARCH_IN@1");
    EXPECT_THAT(shown(), IsEmpty());
    select("ARCH_IN@1");
    EXPECT_THAT(shown(), ElementsAre("answer"));
    leave();
    EXPECT_FALSE(queue(QueueBase::IncomingArchive).getFirst());
}

}  // namespace
}  // namespace queuedesk
