#pragma once

#include "kernel/data/tables/dbase/dbase_header.h"
#include "kernel/data/tables/table_flags.h"
#include "kernel/data/tables/table_status.h"
#include "platform/os/file.h"

#include <chrono>

namespace core {

/// Exactly that many bytes, or nothing.
[[nodiscard]] std::optional<std::string> readExactly(const platform::File& file, std::int64_t offset,
                                                     std::size_t length);

/// The records of an open dBASE file, by number from 0. It takes no locks, and survives a crash at any moment.
class DbaseFile {
public:
    /// With `sharing` the file's size tells the number of records, otherwise its header does.
    DbaseFile(platform::File file, bool sharing) : file_(std::move(file)), sharing_(sharing) {}

    /// Must succeed before anything else is asked.
    [[nodiscard]] TableStatus readHeader();

    [[nodiscard]] const DbaseHeader& header() const { return header_; }
    [[nodiscard]] platform::File& handle() { return file_; }

    /// As of the last recount() or append().
    [[nodiscard]] int count() const { return count_; }
    bool recount();

    [[nodiscard]] Position offsetOf(int number) const { return header_.length + number * header_.recordLength; }

    /// Nothing for an offset at which no record starts.
    [[nodiscard]] std::optional<int> numberAt(Position offset);

    /// The record with its deletion flag, valid until the next call; empty when it cannot be read.
    /// A step of 1 or -1 reads ahead in that direction, and may answer from there. A step of 0 always asks the file.
    [[nodiscard]] std::string_view read(int number, int step);
    void forgetReadAhead() { readAhead_.count = 0; }

    /// A live record begins with a blank. Besides the deleted ones that begin with '*', this takes in a record that
    /// was never written whole: where a power cut kept a later append but lost an earlier one, the file holds zeros.
    [[nodiscard]] static bool isDeleted(std::string_view record) { return record.front() != kLive; }
    [[nodiscard]] static std::string_view fieldsOf(std::string_view record) { return record.substr(1); }

    /// On failure the file is as it was.
    [[nodiscard]] bool append(std::string_view fields);
    [[nodiscard]] bool overwrite(int number, std::string_view fields);
    [[nodiscard]] bool markDeleted(int number);

    void setSyncEachWrite(bool on) { syncEachWrite_ = on; }

private:
    static constexpr char kLive = ' ';
    static constexpr char kDeleted = '*';

    struct ReadAhead {
        std::string bytes;
        int first = 0;
        int count = 0;
        std::uint64_t writesSeen = 0;
        std::chrono::steady_clock::time_point expiry;
    };

    [[nodiscard]] bool isReadAhead(int number) const;
    void fillReadAhead(int first, int count);
    [[nodiscard]] int mostRecords() const;
    bool replaceStart(int number, std::string_view bytes);
    bool write(Position offset, std::string_view bytes);
    bool writeCount(int count);
    bool settle() { return !syncEachWrite_ || file_.sync(); }
    void cutBack();

    platform::File file_;
    bool sharing_;
    bool syncEachWrite_ = true;
    DbaseHeader header_;
    int count_ = 0;
    std::int64_t size_ = 0;
    ReadAhead readAhead_;
};

}  // namespace core
