/*
 * Builds the bank's verdicts on payment documents and its letters. A verdict starts from the
 * decrypted text of the payment, looks for one objection to the document as a whole, and repeats
 * the outcome for the orders in it. Nothing is kept or sent here: each public function returns an
 * Answer, which the caller has to queue.
 */
#include "starter/practicebank/documents.h"

#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/format_text.h"

#include <algorithm>

namespace practicebank {
namespace {

/// Empty when the orders are in good order.
std::string objectionTo(const Document& payment, const core::SimpleSection& orders,
                        const std::vector<std::string>& neededSigners)
{
    if (orders.getCount() == 0)
        return "Документ не удалось прочитать"_dos;
    // The first missing name in the order of neededSigners is the one reported: if A and B are
    // needed and A alone has signed, the text names B. With no needed signers, a readable document
    // passes.
    for (const std::string& signer : neededSigners) {
        if (!std::ranges::count(payment.signers, signer))
            return "Нет подписи: "_dos + signer;
    }
    return {};
}

}  // namespace

Answer answerTo(const Document& payment, const std::vector<std::string>& neededSigners)
{
    auto source = core::SimpleTask::fromText(payment.content);
    const std::string objection = objectionTo(payment, source.section("PAYMENT"), neededSigners);
    const bool accepted = objection.empty();
    const std::string number = source.setRec("PAYMENT").asString("DOC_NUM");

    core::SimpleTask answer;
    // One record in ANSWER for each order, with the order's own fields copied so that the client
    // can match them. The verdict is shared: two orders under one incomplete set of signatures are
    // both refused, with the same text.
    for (const core::SimpleRecord& order : source.section("PAYMENT")) {
        core::SimpleRecord& verdict = answer.add("ANSWER").add();
        for (const char* key : {"DOC_NUM", "DOC_DATE", "SUM", "PAYEE"})
            verdict.add(key, order.asString(key));
        verdict.add("RESULT", accepted);
        verdict.add("TEXT", accepted ? std::string("Принят к исполнению"_dos) : objection);
    }
    return {.type = kPaymentAnswerType,
            .comment =
                formatText("Платежное поручение N %s: %s"_dos, number, accepted ? "принято"_dos : "отклонено"_dos),
            .content = answer.toText().value_or(""),
            .receiptId = payment.receiptId};
}

Answer letter(std::string_view subject, std::string_view text, std::string_view from)
{
    core::MemoryDevice body;
    static_cast<void>(core::uu_encodeBytes(body, text, "letter.msg"));
    // The line with "*" names the same entry, letter.msg, as the encoded body that ends the
    // content. No receiptId is set, so the letter counts as a message of its own unless the caller
    // fills it in, as readinessReply() does.
    return {.type = kLetterType,
            .comment = std::string(subject),
            .content = formatText("@+%s\n*letter.msg 0\n;%s\n%s", from, subject, body.bytes())};
}

Answer welcomeLetter(std::string_view bankName)
{
    // The name is passed twice: as the signature under the text and as the sender's address.
    return letter("Добро пожаловать"_dos,
                  formatText("Здравствуйте!\n\n"
                             "Связь с банком работает: это письмо подписано ключом банка\n"
                             "и зашифровано для ваших ключей.\n\n"
                             "Подготовьте платежное поручение, поставьте на нем обе подписи\n"
                             "и проведите сеанс связи. Ответ придет в том же сеансе.\n"
                             "Банк учебный, поэтому деньги никуда не уйдут.\n\n"
                             "%s\n"_dos,
                             bankName),
                  bankName);
}

}  // namespace practicebank
