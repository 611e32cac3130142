/*
 * Checks fields both inside a record and free of one, and the lists that hold them. Record ties a
 * fixed and a variable field to one buffer, so a test can assign through a field and then look at
 * the raw bytes, or change the bytes and read through the field. The remaining tests cover
 * conversion, rows of elements, comparison and the ownership rules of VarList.
 */
#include "kernel/data/binding/handles.h"
#include "kernel/data/tables/record/record_buffer.h"
#include "kernel/data/values/var_list.h"

#include <gtest/gtest.h>

namespace core {
namespace {

using namespace std::string_view_literals;

/// A record of one fixed field and one variable field, both of the same type and size.
struct Record {
    Record(FieldTypeCode type, int size) : fixed(type, size), variable(type, size)
    {
        std::vector<std::unique_ptr<FFIELD>> places;
        // Uses the size that the field settled on, because the size passed in may be kDefaultSize.
        places.push_back(std::make_unique<FFIELD>(type, fixed.getSize(), buffer));
        places.push_back(std::make_unique<FFIELDvar>(256, buffer));
        EXPECT_TRUE(buffer.insert(std::move(places)));

        DFieldDef definition(type, size);
        fixed.init(definition, buffer.atFields(0));
        // The variable field is number 1, after the fixed one, and lives in the buffer's tail.
        definition.number = 1;
        variable.init(definition, buffer.getTail());
        variable.setVarFlag(true);
    }

    // The fixed field is the first place in the record, so its bytes open the image.
    [[nodiscard]] std::string_view fixedBytes() const { return buffer.recordImage().substr(0, fixed.getSize()); }

    // Declared before the fields, so it is destroyed after them; they are bound to places inside
    // it.
    FTABLE buffer;
    DField fixed;
    DField variable;
};

DField fieldOf(FieldTypeCode type, std::string_view text, int size = kDefaultSize)
{
    DField field(type, size);
    field = text;
    return field;
}

TEST(DField, StoresEachTypeInItsRecordForm)
{
    // The stored bytes show the limits of each form. 40000 is 0x9C40, kept low byte first and read
    // back as 40000 - 65536 = -25536. A string of size 5 holds four characters and a zero, while a
    // block keeps an inner zero, although its text ends there. Too long a DBF number loses its
    // last digits.
    const struct {
        FieldTypeCode type;
        int size;
        std::string_view text, stored, read;
    } cases[] = {
        {FT_SHORT, -1, "40000", "\x40\x9C", "-25536"},
        {FT_LONG, -1, " -2x", "\xFE\xFF\xFF\xFF", "-2"},
        {FT_BYTE, -1, "255", "\xFF", "-1"},
        {FT_STRING, 5, "12345678", "1234\0"sv, "1234"},
        {FT_STRING, 5, "a", "a\0\0\0\0"sv, "a"},
        {FT_BLOCK, 5, "a\0b"sv, "a\0b\0\0"sv, "a"},
        {FT_MONEY, -1, "-123=45", "\0\0\0\0\0\0\0\x12\x34\x5D"sv, "-12345"},
        {FT_MONEY20, -1, "1.5", "\xC0\0\0\0\0\0\0\0\0\x01\x50\0\0\0\0\0\0\0\0\0"sv, "1.5"},
        {FT_DATE, -1, "05.02.2003", "\x05\x02\xD3\x07", "05.02.2003"},
        {FT_TIME, -1, "01:02:03", "\0\3\2\1"sv, "01:02:03"},
        {FT_FLOAT, -1, "1.5", "\0\0\0\0\0\0\0\0"sv, "0"},
        {FT_DBF_CHAR, 5, " ab", " ab  ", " ab"},
        {FT_DBF_NUMERIC, 6, "42", "    42", "42"},
        {FT_DBF_NUMERIC, 2, "123", "12", "12"},
        {FT_DBF_DATE, -1, "31.12.2006", "20061231", "31.12.2006"},
        {FT_DBF_DATE, -1, "31.1", "    1 31", "31.1 .    "},
    };
    for (const auto& [type, size, text, stored, read] : cases) {
        Record record(type, size);
        record.fixed = text;
        EXPECT_EQ(record.fixedBytes(), stored) << text;
        EXPECT_EQ(record.fixed.asString(), read);

        // A variable field has no value until the first assignment, which here comes from the
        // fixed field of the same record. The free copy must then read the same as the original.
        EXPECT_FALSE(record.variable.hasValue());
        record.variable = record.fixed;
        EXPECT_EQ(record.variable.freeCopy().asString(), read);
    }
}

TEST(DField, CutsAnIntegerOnlyToItsOwnWidth)
{
    // 40000 does not fit 16 bits, so these types must take the full integer; just FT_SHORT below
    // wraps it.
    for (const FieldTypeCode type : {FT_LONG, FT_STRING, FT_MONEY, FT_DBF_CHAR, FT_DBF_NUMERIC}) {
        DField field(type, 10);
        EXPECT_EQ((field = 40000).asLong(), 40000);
    }
    EXPECT_EQ((DField(FT_SHORT) = 40000).asLong(), -25536);
    // A character literal is assigned as its number, not as text.
    EXPECT_EQ((DField(FT_STRING) = 'A').asString(), "65");
}

TEST(DField, FreeValuesStartEmptyAndTextsGrow)
{
    EXPECT_TRUE(DField(FT_DATE).asDate().isEmpty());
    EXPECT_TRUE(DField(FT_TIME).asTime().isEmpty());
    EXPECT_EQ(DField(FT_DBF_DATE).asString(), "");

    DField text = fieldOf(FT_STRING, "12345678", 5);
    // A free text outgrows its declared size of 5: eight characters and the closing zero make 9.
    EXPECT_EQ(text.getSize(), 9);
    // The new value is taken from the field's own data, so the assignment must cope with a source
    // that comes from its target.
    text = text.getData()->substr(2);
    EXPECT_EQ(text.asString(), "345678");
    text.remove();
    EXPECT_EQ(text.asString(), "");
}

TEST(DField, ConvertsBetweenTypesAndWidths)
{
    // The text form is day first, but the DBF form is year, month, day.
    EXPECT_EQ((DField(FT_DBF_DATE) = OdbDate(5, 2, 2003)).getData(), "20030205");
    EXPECT_EQ((DField(FT_STRING) = Money("1.50")).asString(), "1.5");
    // Changing the width pads anew: numbers keep to the right and characters to the left.
    EXPECT_EQ((DField(FT_DBF_NUMERIC, 3) = fieldOf(FT_DBF_NUMERIC, "42", 10)).getData(), " 42");
    EXPECT_EQ((DField(FT_DBF_CHAR, 4) = fieldOf(FT_DBF_CHAR, "ab", 2)).getData(), "ab  ");
    // The amount counts in hundredths, so the last two digits follow '='. Nine characters are
    // padded to 11.
    EXPECT_EQ(fieldOf(FT_MONEY, "1234567").getFormat(11), "  12,345=67");
    // Required positions without a digit are filled with zeros.
    EXPECT_EQ(fieldOf(FT_SHORT, "42").getFormat(0, "[999]"), "042");
}

TEST(DField, AnAmountTooLargeLeavesTheRecordAlone)
{
    Record record(FT_MONEY, kDefaultSize);
    record.fixed = 5;
    // Loading this image puts 5 back behind the field's back, after 7 was assigned. The final 5
    // therefore shows that the field reads the record and that neither refused amount wrote
    // anything.
    const std::string five(record.buffer.recordImage());
    record.fixed = 7;
    ASSERT_TRUE(record.buffer.loadImage(five));

    // Nineteen digits fit in Money but not in its stored form; the text below is too long even for
    // Money.
    record.fixed = Money("1234567890123456789");
    record.fixed = "100000000000000000009";
    EXPECT_EQ(record.fixed.asLong(), 5);
}

TEST(DField, KeepsRowsOfElements)
{
    Record record(FT_SHORT, kDefaultSize);
    DField& row = record.variable;
    EXPECT_EQ(row.getCount(), 0);
    // Two 16-bit elements, low byte first: 1 and 2. Asking for element 3 does not extend the row.
    row.setItems("\1\0\2\0"sv);
    EXPECT_FALSE(row.item(3).hasValue());

    // Writing past the end extends the row and fills the gap with zero, giving 1, 2, 0, 4.
    row.item(3) = 4;
    EXPECT_EQ(row.getItems(), "\1\0\2\0\0\0\4\0"sv);
    EXPECT_EQ(row.item(1).asLong(), 2);
    // A row read as a single value gives its first element.
    EXPECT_EQ(row.asLong(), 1);

    // Removing an element closes the gap, leaving 2, 0, 4; an index past the end changes nothing.
    row.item(0).remove();
    row.item(9).remove();
    Record other(FT_SHORT, kDefaultSize);
    // A variable field takes the whole row, but a fixed one takes a single element: the chosen
    // item, or the first.
    EXPECT_EQ((other.variable = row).getItems(), "\2\0\0\0\4\0"sv);
    EXPECT_EQ((other.fixed = row.item(2)).asLong(), 4);
    EXPECT_EQ((other.fixed = row).asLong(), 2);

    other.variable.item(1) = row.item(2);
    EXPECT_EQ(other.variable.getItems(), "\2\0\4\0\4\0"sv);
    row.remove();
    EXPECT_FALSE(row.hasValue());
}

TEST(DField, Compares)
{
    // Texts compare by unsigned bytes, so "10" comes before "9" and 0xE0 after 'a'. FT_BYTE is
    // also ordered unsigned, although it reads as signed: -1 is 255 here. With mixed types the
    // text is converted: "10" exceeds the number 9, and "10:00" equals 10:00:00.
    const struct {
        DField left, right;
        int order;
    } cases[] = {
        {fieldOf(FT_STRING, "a"), fieldOf(FT_STRING, "\xE0"), -1},
        {fieldOf(FT_STRING, "10"), fieldOf(FT_STRING, "9"), -1},
        {fieldOf(FT_SHORT, "-1"), fieldOf(FT_SHORT, "1"), -1},
        {fieldOf(FT_BYTE, "-1"), fieldOf(FT_BYTE, "1"), 1},
        {fieldOf(FT_MONEY, "-5"), fieldOf(FT_MONEY, "-7"), 1},
        {fieldOf(FT_DBF_CHAR, "ab", 2), fieldOf(FT_DBF_CHAR, "ab", 9), 0},
        {fieldOf(FT_DBF_NUMERIC, "-1", 4), fieldOf(FT_DBF_NUMERIC, "-10", 4), 1},
        {fieldOf(FT_DBF_DATE, "31.12.2006"), fieldOf(FT_DBF_DATE, "01.01.2007"), -1},
        {fieldOf(FT_STRING, "01.01.2007"), fieldOf(FT_DATE, "31.12.2006"), 1},
        {fieldOf(FT_TIME, "10:00:00"), fieldOf(FT_STRING, "10:00"), 0},
        {fieldOf(FT_LONG, "1"), fieldOf(FT_DATE, ""), -1},
        {fieldOf(FT_STRING, "10"), fieldOf(FT_LONG, "9"), 1},
    };
    for (const auto& [left, right, order] : cases)
        EXPECT_EQ(left.compareFields(right), order) << left.asString() << " with " << right.asString();

    // The variable field was never assigned. A missing value is unequal to an empty one and has no
    // order against it, so both <= and >= fail.
    const Record record(FT_STRING, 5);
    EXPECT_TRUE(record.fixed != record.variable);
    EXPECT_FALSE(record.fixed <= record.variable || record.fixed >= record.variable);
}

TEST(VarList, TypesItsValuesAndLeavesBorrowedOnes)
{
    DField borrowed(DFieldDef(FT_LONG, kDefaultSize, "SUM"));
    VarList list;
    // add stores this integer in 16 bits: 70000 - 65536 = 4464. addLong keeps it whole.
    EXPECT_EQ(list.add(70000).asLong(), 4464);
    EXPECT_EQ(list.addLong(70000).asLong(), 70000);
    EXPECT_EQ(list.add("ABC").asString(), "ABC");
    // An object is added as its handle, which leads back to the same object.
    EXPECT_EQ(fromHandle<VarList>(list.add(&list).asLong()), &list);

    // Passed by reference, the field stays the caller's; the one passed by unique_ptr belongs to
    // the list. Both are named SUM, and findItem returns the first.
    list.add(borrowed);
    list.add(std::make_unique<DField>(borrowed.definition()));
    *list.findItem("SUM") = 5;
    // Removes both SUM fields. Six entries become four, so index 4 below is out of range, while
    // the borrowed field lives on with its 5.
    EXPECT_TRUE(list.delField("SUM"));
    EXPECT_EQ(borrowed.asLong(), 5);

    EXPECT_FALSE(list.del(4));
    EXPECT_TRUE(list.del(0));
    EXPECT_EQ(list.getCount(), 3);
    EXPECT_EQ(list[0]->getType(), FT_LONG);
}

}  // namespace
}  // namespace core
