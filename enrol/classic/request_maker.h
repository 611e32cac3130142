#pragma once

// What the window of the request maker does, without the window: the signatures of the current organisation and the
// actions of its navigators and buttons.

#include "enrol/classic/data_module.h"

namespace enrolclassic {

/// A line of the signatures list.
struct SignRow {
    WinText userName;
    WinText signType;  ///< "Первая" or "Вторая"
    int userId = 0;
};

class RequestMaker {
public:
    explicit RequestMaker(Tdm& dm);
    ~RequestMaker();
    RequestMaker(const RequestMaker&) = delete;
    RequestMaker& operator=(const RequestMaker&) = delete;

    Tdm& dm;
    enrol::RowTable<SignRow> mdSign;

    /// Fills the list with the links of the current organisation; it follows the organisations by itself.
    void refreshSignatures();

    // The organisations' navigator.
    void insertOrganisation();
    void deleteOrganisation();
    void editOrganisation();

    // The signatures' navigator.
    void insertSignature();
    void deleteSignature();

    /// "Создать запрос": true when the letter is queued and the window may close.
    [[nodiscard]] bool makeRequest() const;

private:
    /// Runs an action of the organisations' navigator with the list not following, then fills it once.
    template <class Action>
    void detached(const Action& action);

    int subscription_ = 0;
    bool attached_ = true;
};

}  // namespace enrolclassic
