#pragma once

// The toolbar buttons of all queue screens.

#include "contracts/toolbar_buttons.h"

namespace queuedesk {

struct Button {
    std::string_view localeKey;
    std::string_view caption;  ///< "text|hint"
    contracts::Command command;
    std::string_view picture;
    contracts::HotKey key = contracts::kNoHotKey;
    contracts::HotKey secondKey = contracts::kNoHotKey;
};

/// A button that every document screen shows, under its key in the language file.
constexpr Button withLocaleKey(std::string_view localeKey, const contracts::ToolbarButton& button)
{
    return {localeKey, button.caption, button.command, button.picture, button.key, button.secondKey};
}

namespace button {

using contracts::Command;

inline constexpr Button kCreate{"BUT_CREATE", "Создать|Создать документ (Alt-C)"_dos, Command::Create, "document-new",
                                'C'};

// Alt-E belongs to the export, whatever the hint says.
inline constexpr Button kEdit{"BUT_EDIT", "Редакт.|Редактировать документ (ENTER или Alt-E)"_dos, Command::Edit, "edit",
                              'V'};
inline constexpr Button kSign{"BUT_SIGN", "Подписать|Подписать документы (Alt-P)"_dos, Command::Sign, "sign", 'P'};
inline constexpr Button kAccept{"BUT_ACCEPT", "Акцепт|Акцепт документов"_dos, Command::Accept, "document-signed"};
inline constexpr Button kDecode{"BUT_DECODE", "Раскод.|Раскодировать документы (Alt-U)"_dos, Command::Decode, "unlock",
                                'U'};
inline constexpr Button kView{"BUT_VIEW", "Просмотр|Просмотр документа (ENTER или Alt-V)"_dos, Command::View, "view",
                              'V'};
inline constexpr Button kProcess{"BUT_WORK", "Обработать|Обработать документы (Alt-A)"_dos, Command::Process, "process",
                                 'A'};
inline constexpr Button kToArchive{"BUT_TO_ARH", "В архив|Перенос документов в архив (Alt-A)"_dos,
                                   Command::MoveToArchive, "archive", 'A'};
inline constexpr Button kCopy{"BUT_COPY",
                              "На подпись|Скопировать документы в очередь\n'Подготовка документов' (Alt-B)"_dos,
                              Command::CopyToPreparation, "copy", 'B'};
inline constexpr Button kAnswer{"BUT_VIEW_RESP", "Ответ|Просмотр ответа (Alt-O)"_dos, Command::ShowAnswer,
                                "document-received", 'O'};
inline constexpr Button kOutgoing{"BUT_VIEW_SOURCE", "Исходящий|Просмотр исходящего документа (Alt-I)"_dos,
                                  Command::ShowOutgoing, "document-sent", 'I'};
inline constexpr Button kArchivedOutgoing{"BUT_RESP", kOutgoing.caption, kOutgoing.command, kOutgoing.picture,
                                          kOutgoing.key};
inline constexpr Button kDelete = withLocaleKey("BUT_DELETE", contracts::button::kDelete);
inline constexpr Button kFilter = withLocaleKey("BUT_FILTER", contracts::button::kFilter);
inline constexpr Button kExport{"BUT_EXPORT", "Экспорт|Экспорт документов (Alt-E)"_dos, Command::Export, "export", 'E'};
inline constexpr Button kPrint = withLocaleKey("BUT_PRINT", contracts::button::kPrint);
inline constexpr Button kExit = withLocaleKey("BUT_EXIT", contracts::button::kExit);

}  // namespace button
}  // namespace queuedesk
