#pragma once

#include "kernel/data/values/system_object.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace core {

class FormMaker;

enum PagingFlag : std::uint8_t {
    kNumberBelow = 0x01,
    kNumberAbove = 0x02,
    kNumberFirstPage = 0x04,
    kNumberRight = 0x08,
    kNumberCentred = 0x10,
    kNumberByObject = 0x80,  ///< The object's reportPage() takes the place of "- 1 -".
};

/// What a FormMaker prints: a head, records, each after a line text, and a tail.
class FormObject : public SystemObject {
public:
    enum class Kind { Other = 0, DynamicTable = 1, ReportObject = 2 };

    enum Flag {
        kRestartsHead = 1,  ///< When it is taken up after another object.
        kPrintsTail = 2,    ///< When it is left.
    };

    /// As a page length or a width: the writer keeps its own.
    static constexpr int kKeep = -1;

    struct Layout {
        int headLines = 0;
        int lineTextLines = 0;
        int objectLines = 0;
        int tailLines = 0;
        int pageLength = kKeep;
        int width = kKeep;
        std::uint8_t paging = 0;  ///< 0 keeps the writer's.
        std::optional<std::string> pageEnd;

        [[nodiscard]] int recordAndTail() const { return lineTextLines + objectLines + tailLines; }
    };

    /// Called when the writer leaves this object for another, or the other way round; that one may be null.
    virtual void endObject(FormMaker& /*writer*/, const FormObject* /*next*/) {}
    virtual void startObject(FormMaker& /*writer*/, const FormObject* /*previous*/) {}

    /// Called once the change of objects is over.
    virtual void restoreObject() {}

    virtual bool reportHead(FormMaker& /*writer*/) { return true; }
    virtual bool reportLine(FormMaker& /*writer*/) { return true; }

    /// Values that are missing count as empty.
    virtual bool reportObject(FormMaker& /*writer*/, std::span<const std::string> /*values*/) { return true; }
    virtual bool reportTail(FormMaker& /*writer*/) { return true; }
    [[nodiscard]] virtual std::string reportPage(FormMaker& /*writer*/) { return {}; }

    [[nodiscard]] Kind getID() const { return kind_; }
    [[nodiscard]] bool isReady() const { return ready_; }
    [[nodiscard]] std::size_t fieldCount() const { return fieldCount_; }
    [[nodiscard]] const Layout& layout() const { return layout_; }

    /// The records of a virtual object are held back until FormMaker::flush().
    [[nodiscard]] bool getVirt() const { return virtual_; }
    void setVirtual(bool on) { virtual_ = on; }

    [[nodiscard]] int getFlags() const { return flags_; }
    void setFlags(int flags) { flags_ = flags; }

protected:
    explicit FormObject(Kind kind) : kind_(kind) {}

    bool ready_ = false;
    std::size_t fieldCount_ = 0;
    Layout layout_;

private:
    friend class FormMaker;

    struct HeldRecord {
        std::string text;
        bool endsPage = false;
    };

    Kind kind_;
    bool virtual_ = false;
    int flags_ = 0;
    std::vector<HeldRecord> held_;
};

}  // namespace core
