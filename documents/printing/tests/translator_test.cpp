#include "documents/printing/zovuzovo/translator.h"

#include <clocale>
#include <gmock/gmock.h>

namespace docdesk {
namespace {

using testing::ElementsAre;

Translation translate(const std::string& form, const std::string& included = {})
{
    return translateForm("form", [&](std::string_view name) -> std::optional<std::string> {
        if (name != "form" && name != "part")
            return std::nullopt;
        return platform::dosFromUtf8(name == "form" ? form : included);
    });
}

std::vector<FormStatement> bodyOf(const std::string& statements, const std::string& included = {})
{
    return translate("zovuzovo \"\" " + statements, included).form.value().tables[0].body.statements;
}

TEST(Translator, ReadsMeasuresWhateverTheLocale)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
    const std::pair<std::string, FormMeasure> cases[] = {
        {"-2", {2, -2}}, {"+2.5", {2, 2.5}},    {"-AR2", {3, -2}},
        {"a", {1, 0}},   {"a1.05", {1, 1.05F}}, {"dwp.5", {28, .5}},
    };
    for (const auto& [text, measure] : cases)
        EXPECT_EQ(bodyOf("cx " + text).at(0).measures.at(0), measure) << text;
    std::setlocale(LC_NUMERIC, before.c_str());
}

TEST(Translator, TurnsLettersIntoNumbers)
{
    const auto body = bodyOf(R"(sx sf "F" 9 bnui tf 1 rus "V" if s "a" <= "b")");
    ASSERT_EQ(body.size(), 4U);
    EXPECT_THAT(body[0].texts, ElementsAre("*"));
    EXPECT_THAT(body[1].numbers, ElementsAre(9, 6));
    EXPECT_THAT(body[2].numbers, ElementsAre(2, 3));
    EXPECT_THAT(body[3].numbers, ElementsAre(1, 3));
}

TEST(Translator, SortsStatementsIntoTablesAndProcedures)
{
    EXPECT_TRUE(translate(R"(zovuzovo "T")").form.value().tables.empty());

    const RF_Form form =
        translate(R"(zovuzovo "Счет" nl head 1 hw a2 np proc "p" "A" nl nl endproc np table 1 nl)").form.value();
    EXPECT_EQ(form.title, "Счет"_win);
    EXPECT_EQ(form.findTable(0)->body.statements.size(), 1U);
    EXPECT_EQ(form.findTable(1)->head.statements.size(), 2U);
    EXPECT_EQ(form.findTable(1)->head.hw, 2);
    EXPECT_EQ(form.findTable(1)->body.statements.size(), 1U);
    EXPECT_EQ(form.findProc("p")->statements.size(), 3U);
    EXPECT_EQ(form.findProc("P"), nullptr);
}

TEST(Translator, IncludesAFileOnceAndNamesItInErrors)
{
    EXPECT_EQ(bodyOf(R"(include "PART" include "part" np)", R"(nl include "Part")").size(), 2U);
    EXPECT_EQ(platform::toUtf8(translate(R"(zovuzovo "" include "part")", "nl\nnl tx 5").error),
              "Файл part:\nОшибка в строке 2, позиция 7: Пропущено строковое значение");
}

TEST(Translator, SaysWhatIsWrongAndWhere)
{
    const std::pair<std::string, std::string> cases[] = {
        {"word", "1: Синтаксическая ошибка"},
        {"cx ar -", "7: Синтаксическая ошибка"},
        {"cx > 1", "4: Синтаксическая ошибка"},
        {"if q \"a\"", "4: Синтаксическая ошибка"},
        {"cx q1", "4: Ошибочный символ [q]"},
        {"tl 1 x \"\"", "6: Ошибочный символ [x]"},
        {"tf 1 lz \"\"", "6: Ошибочный символ [z]"},
        {"sf \"\" 1 bж", "9: Ошибочный символ [ж]"},
        {"call nl", "6: Пропущено строковое значение"},
        {"mr nl", "4: Пропущено числовое значение"},
        {"cx a1. nl", "8: Пропущено числовое значение"},
        {"tl 1 \"\"", "6: Пропущено имя"},
        {"rep_var \"i\" nl", "13: Не задан ни один параметр"},
        {"rep_value nl", "11: Не задан ни один параметр"},
        {"if \"a\" \"b\"", "8: Пропущена операция"},
        {"if \"a\" > \"b\"", "8: Ошибочная операция"},
        {"include \"NONE\"", "9: Ошибка открытия файла [none]"},
        {"mr 0xFFFFF", "4: Слишком длинная константа"},
        {"cx 1x", "4: Неправильная константа"},
        {"cx a1x", "4: Неправильная константа"},
        {"if \"a\" = \"b\"", "8: Неправильный символ"},
        {"#define", "1: Неправильная директива"},
    };
    for (const auto& [line, message] : cases) {
        const Translation translation = translate("zovuzovo \"\"\n" + line);
        EXPECT_FALSE(translation.form) << line;
        EXPECT_EQ(platform::toUtf8(translation.error), "Файл form:\nОшибка в строке 2, позиция " + message) << line;
    }
    EXPECT_THAT(platform::toUtf8(translate("nl").error), testing::EndsWith("позиция 1: Пропущен заголовок"));

    const Translation twoHeaders = translate(R"(zovuzovo "" zovuzovo "")");
    EXPECT_FALSE(twoHeaders.form);
    EXPECT_EQ(twoHeaders.error, "");
}

}  // namespace
}  // namespace docdesk
