#pragma once

#include "kernel/data/tables/markers/marker.h"
#include "kernel/data/values/money.h"

namespace docdesk {

/// The documents that the user has marked, with the number and the sum of the payment orders in them.
class TDlgCollectionMarker final : public core::TCollectionMarker {
public:
    /// Payments are read from the files in the folder, which is the list's own and may change; null sums nothing.
    TDlgCollectionMarker(core::DTable& table, const std::string* folder) : TCollectionMarker(table), folder_(folder) {}

    bool mark() override;
    void clear() override;
    void removeMark(core::Position position);

    /// Whether the current row is not the document that was marked in its place: while a table is closed, another
    /// workstation may pack it.
    [[nodiscard]] bool isDisplaced() const;

    /// Takes the marks off rows that have been deleted, displaced or filtered out. Moves the table.
    void dropStaleMarks();

    [[nodiscard]] const core::Money& getSumma() const { return total_.sum; }
    [[nodiscard]] int getCountSumma() const { return total_.count; }

private:
    struct Payments {
        core::Money sum;
        int count = 0;
    };

    struct Marked {
        std::string source;
        Payments payments;  // as they were counted, whatever the file holds by now
    };

    [[nodiscard]] Payments countSumma() const;

    const std::string* folder_;
    std::unordered_map<core::Position, Marked> marked_;
    Payments total_;
};

/// Visits the marked documents in the order of marking and takes their marks away; without marks, the current one.
/// The table stands on each, freshly read and locked, until the next step.
class SelectionWalk {
public:
    explicit SelectionWalk(TDlgCollectionMarker& marker) : marker_(marker), table_(marker.table()) {}

    bool first();
    bool next();

    /// Lets the record go when a walk is left early.
    void release();

    /// Whether a document is being worked on.
    [[nodiscard]] bool holdsRecord() const { return holding_; }

private:
    enum class Visit { Taken, Unavailable, Gone };

    Visit visit(core::Position position);

    TDlgCollectionMarker& marker_;
    core::DTable& table_;
    core::Position origin_ = core::kNoPosition;
    std::optional<int> nextMark_;
    bool holding_ = false;
};

}  // namespace docdesk
