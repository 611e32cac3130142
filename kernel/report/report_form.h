#pragma once

#include "kernel/report/form_maker.h"
#include "kernel/report/report_object.h"
#include "kernel/script/script_engine.h"

namespace core {

/// A compiled report form (docs/formats/report-script.md). It must stay open until its writer is closed:
///
///     form.open("DATA\\list.sds", organisation);
///     writer.useObject(form.getObject(1));
///     writer.report(name, sum);
///     writer.close();
class ReportForm : public SystemObject {
public:
    enum class Error { None = 0, NoMemory = 1, Structure = 2, CannotOpen = 3, NoScript = 6 };

    ReportForm() = default;
    ReportForm(const ReportForm&) = delete;
    ReportForm& operator=(const ReportForm&) = delete;
    ~ReportForm() override { close(); }

    /// The texts are the values of the form's #entry parameters; those that are missing are empty.
    /// A form with a script turns the script engine's messages off.
    [[nodiscard]] bool open(std::string_view path, std::span<const std::string> texts, const FileOpener& opener = {});
    template <std::convertible_to<std::string_view>... Texts>
    [[nodiscard]] bool open(std::string_view path, const Texts&... texts)
    {
        return open(path, std::array<std::string, sizeof...(Texts)>{std::string(std::string_view(texts))...});
    }
    [[nodiscard]] bool testOpen(std::string_view path, std::string_view everyText);

    /// Always gives false, so that a failure can return it.
    bool close(Error code = Error::None);

    /// The section with that number, or null.
    [[nodiscard]] ReportObject* getObject(int identifier) const;

    /// Hands the script its imports, runs its entry and takes its exports. False when the form has no script.
    bool callScript(int entry, const FormMaker* writer);

    [[nodiscard]] Error error() const { return error_; }

private:
    friend class ReportObject;

    bool openForm(std::string_view path, const FileOpener& opener);
    void build(const sds::CompiledReportForm& file);
    bool initForm(std::span<const std::string> texts);
    void clearEntry(int number);
    void notePage(const FormMaker& writer);
    void makeImport(VarList& list, int group) const;
    void takeExports();

    std::vector<TVar> variables_;
    std::vector<std::unique_ptr<ReportObject>> objects_;
    FieldReference pageLine_;
    std::string stripSet_;
    sds::ScriptLinks links_;
    ProgramHandle script_;
    Error error_ = Error::None;
};

}  // namespace core
