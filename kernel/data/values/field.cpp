/*
 * Reads and writes a typed value that lives either in the field's own buffer or in a record
 * reached through its storage. A write first stages the bytes, which fits them to the type and
 * size, and then writes them through to the record if one is bound. Reads come back through
 * getData, which views the record or the buffer. An element chosen with item() stays pending in
 * selected_ until the next read or write takes it, so code that needs the selection must look at
 * it before it calls another accessor.
 */
#include "kernel/data/values/field.h"

#include "kernel/data/values/characters.h"
#include "kernel/data/values/stored_form.h"
#include "kernel/data/values/string_format.h"

#include <algorithm>
#include <utility>

namespace core {
namespace {

constexpr int kMaxFormatWidth = 512;

}  // namespace

DField::DField(FieldTypeCode type, int size) : DField(DFieldDef(type, size)) {}

DField::DField(const DFieldDef& definition, FieldStorage* storage, DTable* owner)
{
    init(definition, storage, owner);
}

void DField::init(const DFieldDef& definition, FieldStorage* storage, DTable* owner)
{
    // Read first because the definition may be this field's own: the assignment below resets
    // number to -1.
    const int number = definition.number;
    definition_ = DFieldDef(definition.type, definition.size, definition.name, definition.title);
    definition_.number = number;
    storage_ = storage;
    owner_ = owner;
    variable_ = false;
    clearIndex();
    // Must follow the assignment of storage_, since staging lets a free text grow. Only the buffer
    // is set; a bound record keeps what it holds.
    stage(detail::emptyStoredForm(getType()));
}

DField DField::freeCopy() const
{
    DField copy(definition_);
    // This read uses up a pending selection, so the copy gets just that element. Without a value
    // the copy keeps the type's empty value.
    if (const auto value = getData())
        copy.setData(*value);
    return copy;
}

void DField::setTitle(std::string_view title)
{
    definition_.title = title.substr(0, DFieldDef::kMaxTitle);
}

DField& DField::item(int index)
{
    selected_ = std::max(index, kNoElement);
    return *this;
}

bool DField::canRepeat() const
{
    // The size test also guards the divisions by getSize() in getCount and setItems.
    return storage_ && variable_ && getType() != FT_STRING && getSize() > 0;
}

/// All that the record holds for a bound field.
std::optional<std::string_view> DField::recordValue() const
{
    const auto stored = storage_->getData(sysID());
    if (!stored)
        return std::nullopt;
    return std::string_view(stored->data(), stored->size());
}

int DField::getCount() const
{
    // A trailing partial element is not counted: 10 bytes at size 4 make 2 elements. A repeating
    // field without a value has 0.
    return canRepeat() ? static_cast<int>(recordValue().value_or("").size()) / getSize() : 1;
}

std::string DField::getItems() const
{
    selected_ = kNoElement;
    return std::string(canRepeat() ? recordValue().value_or("") : "");
}

void DField::setItems(std::string_view elements)
{
    clearIndex();
    if (!canRepeat())
        return;
    // Copied because the argument may view the record about to be rewritten, and cut to whole
    // elements: 10 bytes at size 4 keep 8.
    const std::string whole(elements.substr(0, elements.size() - elements.size() % getSize()));
    // With the index already cleared, remove() deletes the whole value. Removing the last element
    // of a row also ends here, through remove() and back.
    if (whole.empty())
        remove();
    else
        storage_->setData(whole, sysID());
}

std::optional<std::string_view> DField::getData() const
{
    // Taken before any early return, so that a failed read also ends the selection.
    const int element = std::exchange(selected_, kNoElement);
    auto value = storage_ ? recordValue() : std::string_view(buffer_);
    if (!value)
        return std::nullopt;

    // Element 0 needs no step, as the value already begins with it. At size 4, element 2 begins at
    // byte 8.
    if (element > 0 && canRepeat()) {
        if (element >= getCount())
            return std::nullopt;
        value->remove_prefix(static_cast<std::size_t>(element) * getSize());
    }
    // For a row this leaves one element; for a text, the bytes before the first zero.
    const std::string_view bytes = value->substr(0, getSize());
    return getType() == FT_STRING ? untilZero(bytes) : bytes;
}

void DField::setData(std::string_view bytes)
{
    // A bound text leaves room for the terminator that writeThrough adds: size 20 keeps 19
    // characters. Other free fields widen to take all the bytes and do not shrink again.
    if (getType() == FT_STRING && storage_)
        bytes = bytes.substr(0, std::max(getSize() - 1, 0));
    else if (getType() != FT_STRING && !storage_)
        definition_.size = std::max(getSize(), static_cast<int>(bytes.size()));
    stage(bytes);
    writeThrough();
}

void DField::clear()
{
    stage(detail::emptyStoredForm(getType()));
    writeThrough();
}

void DField::remove()
{
    // Past this point setItems may call remove() again, which must then find no selection.
    const int element = std::exchange(selected_, kNoElement);
    if (!storage_)
        clear();
    else if (element == kNoElement || !canRepeat())
        storage_->delData(sysID());
    else if (element < getCount())
        setItems(getItems().erase(static_cast<std::size_t>(element) * getSize(), getSize()));
}

/// Puts the bytes, which may be the field's own, into its buffer: a text as long as it is, all else at the full size.
void DField::stage(std::string_view bytes)
{
    if (getType() != FT_STRING) {
        buffer_ = bytes;
        buffer_.resize(getSize());
        return;
    }
    bytes = untilZero(bytes);
    // The size counts the terminator although the buffer does not hold it: "abc" needs a size of
    // 4.
    if (!storage_)
        definition_.size = std::max(getSize(), static_cast<int>(bytes.size()) + 1);
    buffer_ = bytes.substr(0, getSize());
}

bool DField::stageText(std::string_view text)
{
    const auto stored = detail::storedForm(getType(), getSize(), text);
    if (stored)
        stage(*stored);
    return stored.has_value();
}

void DField::writeThrough()
{
    // Cleared for a free field too, where a selection has no effect.
    const int element = std::exchange(selected_, kNoElement);
    if (!storage_)
        return;

    if (element != kNoElement && canRepeat())
        writeElement(element);
    else if (getType() == FT_STRING)
        storage_->setData(buffer_ + '\0', sysID());
    else
        storage_->setData(buffer_, sysID());
}

void DField::writeElement(int index)
{
    // A record stores the length of a value in 16 bits.
    constexpr std::size_t kMaxRecordValue = 0xFFFF;
    // Staging has made the buffer exactly one element long, so its size is the stride.
    const std::size_t start = index * buffer_.size();
    // Keeps a huge index from building a huge row: at size 4, index 16384 would start at 65536 and
    // is ignored.
    if (start > kMaxRecordValue)
        return;

    std::string elements = getItems();
    // A gap before the new element fills with zeros: writing element 3 at size 2 to a row of one
    // gives 8 bytes, with elements 1 and 2 zero.
    elements.resize(std::max(elements.size(), start + buffer_.size()));
    storage_->setData(elements.replace(start, buffer_.size(), buffer_), sysID());
}

void DField::assignParsed(std::string_view text)
{
    // Text that does not parse leaves buffer and record alone, but the selection must still go, or
    // it would hit the next call.
    if (stageText(text))
        writeThrough();
    else
        clearIndex();
}

/// Takes the stored form of any type: raw when the type is the field's own, else by way of its text.
void DField::assignStored(FieldTypeCode type, std::string_view stored)
{
    // Blank-padded values of another width must be aligned afresh.
    const bool realign = (type == FT_DBF_CHAR || type == FT_DBF_NUMERIC) && std::ssize(stored) != getSize();
    // Raw bytes other than text are cut to this field's size, because setData would otherwise
    // widen a free field. Text is passed whole, so that a free one can grow.
    if (type != getType() || realign)
        assignParsed(getAsString(type, stored));
    else
        setData(type == FT_STRING ? stored : stored.substr(0, getSize()));
}

void DField::assignInteger(std::int64_t value)
{
    assignParsed(std::to_string(value));
}

std::string DField::getAsString() const
{
    const auto value = getData();
    return value ? getAsString(getType(), *value) : std::string();
}

std::string DField::getAsString(FieldTypeCode type, std::string_view stored)
{
    return detail::textForm(type, stored);
}

char DField::asChar() const
{
    const std::string_view value = getData().value_or("");
    return value.empty() ? '\0' : value.front();
}

// Each path reads the value just once; a second read would no longer see the selected element. The
// other typed readers follow the same rule.
std::int32_t DField::asLong() const
{
    if (getType() == FT_SHORT || getType() == FT_LONG)
        return detail::storedInteger(getType(), getData().value_or(""));
    return leadingNumber(getAsString());
}

Money DField::asMoney() const
{
    return getType() == FT_MONEY ? detail::storedAs<Money>(getData().value_or("")) : Money(getAsString());
}

OdbDate DField::asDate() const
{
    return getType() == FT_DATE ? detail::storedAs<OdbDate>(getData().value_or("")) : OdbDate(getAsString());
}

OdbTime DField::asTime() const
{
    return getType() == FT_TIME ? detail::storedAs<OdbTime>(getData().value_or("")) : OdbTime(getAsString());
}

std::string DField::getFormat(int width, std::string_view picture) const
{
    return sformat(getAsString(), picture.empty() ? getFieldFormat(getType()) : picture,
                   std::min(width, kMaxFormatWidth));
}

DField& DField::operator=(std::string_view text)
{
    if (getType() == FT_STRING)
        setData(text);
    else
        assignParsed(text);
    return *this;
}

DField& DField::operator=(const Money& amount)
{
    assignParsed(amount._mtosp());
    return *this;
}

DField& DField::operator=(const OdbDate& date)
{
    assignStored(FT_DATE, date._getData());
    return *this;
}

DField& DField::operator=(const OdbTime& time)
{
    assignStored(FT_TIME, time._getData());
    return *this;
}

DField& DField::operator=(const DField& source)
{
    const bool sameElements = getType() == source.getType() && getSize() == source.getSize();
    // Must be worked out before source.getData(), which clears the source's selection.
    const bool wholeRows = selected_ == kNoElement && source.selected_ == kNoElement;
    // A row is copied whole only between equal types and sizes with nothing selected on either
    // side. Otherwise one value is assigned, into this field's selected element if there is one. A
    // source without a value is assigned as empty text.
    if (sameElements && wholeRows && canRepeat() && source.getCount() > 1)
        setItems(source.getItems());
    else if (const auto value = source.getData())
        assignStored(source.getType(), *value);
    else
        assignParsed({});
    return *this;
}

std::string_view getFieldFormat(const DField* field)
{
    return getFieldFormat(field ? field->getType() : FT_STRING);
}

int getViewFieldSize(const DField* field)
{
    return field ? getViewFieldSize(field->getType(), field->getSize()) : 1;
}

}  // namespace core
