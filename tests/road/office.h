#pragma once

// The whole program as a person meets it, from the login to the exit, with the practice bank on the line.
// Whatever is done here is done with the keyboard or the mouse.

#include "contracts/table_box.h"
#include "starter/practicebank/server.h"
#include "tests/support/qt/windows.h"
#include "tests/support/shell/practice.h"

#include <gmock/gmock.h>

namespace road {

// The entries of the tree.
inline const QString kPreparation = "Подготовка документов";
inline const QString kImport = "Импорт документов";
inline const QString kSession = "Сеанс связи";
inline const QString kSent = "Переданные в банк";
inline const QString kAnswers = "Ответы из банка";
inline const QString kAnswersArchive = "Архив ответов из банка";

inline const QString kDirector = "Директор";
inline const QString kAccountant = "Бухгалтер";

struct Person {
    QString name;
    QString password;
};

inline const Person kAdministrator{"Администратор", "Ёлки-палки 7"};

/// A row of a list. Texts are UTF-8.
struct Row {
    std::string comment;
    std::string receipt;
};

void PrintTo(const Row& row, std::ostream* out);

MATCHER_P(IsAbout, words, "")
{
    return arg.comment.find(words) != std::string::npos;
}

/// In its middle.
void clickOn(QWidget& control);

class Office : public testing::Test {
protected:
    using Work = std::function<void()>;

    /// With the crypto module of that short name.
    explicit Office(std::string_view crypto = starter::InstallOptions().crypto);
    explicit Office(const starter::InstallOptions& installation);

    /// Each is one run of the program. The first chooses the administrator's password.
    void firstDay(const Work& work);
    void dayOf(const Person& person, const Work& work);

    /// Ends a day, in spite of the reminders that hold these words.
    void leave(const QStringList& reminders = {});

    void goTo(const QString& entry);
    void click(const QString& button);

    /// Clicks a button that drops a menu, and takes an item of it and of each submenu.
    void choose(const QString& button, const QStringList& path);
    void chooseInMenuBar(const QString& menu, const QString& item);

    /// Walks down the list that is shown.
    [[nodiscard]] std::vector<Row> rows();
    void focusRow(std::string_view words);
    void markAll();

    // These act on the marked rows, or else on the focused one.
    void sign(const QString& signer);
    void decode();

    /// A session with the bank, which ends on the answers. With a name, the session window is photographed at its end.
    void exchange(const char* screenshot = nullptr);

    /// Chooses the signer in the prompt that opens, with the pass phrase where the module asks for one.
    [[nodiscard]] test::ModalScript::Step presentKey(const QString& signer) const;

    [[nodiscard]] practicebank::Bank& bank() { return server_.bank(); }
    [[nodiscard]] shell::TForm1& window() { return *window_; }

    /// Those of one type, with their texts in UTF-8.
    [[nodiscard]] std::vector<practicebank::Document> documentsAtBank(int type);

    const test::Practice practice;
    test::ModalScript dialogs;

    /// Of every key that the crypto module asks for; the practice keys have the installation's.
    QString passPhrase = test::Practice::kPassPhrase;
    /// The signer whose key decodes the answers and logs in to the bank.
    QString keyHolder = kDirector;

private:
    void run(const Work& work);
    [[nodiscard]] contracts::TableBox& focusList();

    practicebank::Server server_;
    shell::TForm1* window_ = nullptr;
    bool needsPassword_ = true;
};

}  // namespace road
