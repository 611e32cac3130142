#include "contracts/touch_memory_driver.h"
#include "drivers/touchmemory/board_link.h"
#include "platform/os/byte_order.h"
#include "platform/os/export_guard.h"

#include <array>

namespace tmreader {
namespace {

constexpr std::array<std::uint16_t, 3> kBases{0x31E, 0x33E, 0x35E};
constexpr std::array<std::string_view, 3> kPortNames{"31Eh", "33Eh", "35Eh"};
constexpr std::uint32_t kFeatures = 3;
constexpr std::size_t kLongestTransfer = 255;

constexpr contracts::TmDriverInfo kInfo{"RB-450", kFeatures, kPortNames};

BoardLink board{kBases.front()};

/// The board takes addresses and lengths low byte first.
std::uint8_t low(std::size_t word)
{
    return platform::byteAt(word, 0);
}

std::uint8_t high(std::size_t word)
{
    return platform::byteAt(word, 1);
}

int resultOf(bool done)
{
    return done ? contracts::kTmOk : contracts::kTmFailed;
}

bool isTransferable(std::size_t count)
{
    return count > 0 && count <= kLongestTransfer;
}

int readNumber(Command command, std::span<std::uint8_t> number)
{
    return resultOf(board.request(command) && board.receiveData(number));
}

int readMemory(Command command, std::span<std::uint8_t> data, std::uint16_t address)
{
    return resultOf(isTransferable(data.size()) &&
                    board.request(command, {low(address), high(address), low(data.size())}) && board.receiveData(data));
}

int writeMemory(Command command, std::span<const std::uint8_t> data, std::uint16_t address)
{
    return resultOf(isTransferable(data.size()) &&
                    board.request(command, {low(address), high(address), low(data.size())}, data) &&
                    board.receiveConfirmation());
}

}  // namespace

EXPORTED void WSetPort(int index)
{
    platform::guardExport([&] {
        if (index >= 0 && index < std::ssize(kBases))
            board = BoardLink(kBases[index]);
    });
}

EXPORTED int GetNumBIOS(std::span<std::uint8_t, 4> boardNumber)
{
    return platform::guardExport(contracts::kTmFailed, [&] { return readNumber(Command::BoardNumber, boardNumber); });
}

EXPORTED int GetNumIdE(std::span<std::uint8_t, 8> keyNumber)
{
    return platform::guardExport(contracts::kTmFailed, [&] { return readNumber(Command::KeyNumber, keyNumber); });
}

EXPORTED int ReadMemI(std::span<std::uint8_t> data, std::uint16_t address)
{
    return platform::guardExport(contracts::kTmFailed, [&] { return readMemory(Command::ReadBoard, data, address); });
}

EXPORTED int ReadMemE(std::span<std::uint8_t> data, std::uint16_t address)
{
    return platform::guardExport(contracts::kTmFailed, [&] { return readMemory(Command::ReadKey, data, address); });
}

EXPORTED int WriteMemI(std::span<const std::uint8_t> data, std::uint16_t address)
{
    return platform::guardExport(contracts::kTmFailed, [&] { return writeMemory(Command::WriteBoard, data, address); });
}

EXPORTED int WriteMemE(std::span<const std::uint8_t> data, std::uint16_t address)
{
    return platform::guardExport(contracts::kTmFailed, [&] { return writeMemory(Command::WriteKey, data, address); });
}

EXPORTED int BlockMemI(bool flag, std::uint16_t address, std::uint16_t length)
{
    return platform::guardExport(contracts::kTmFailed, [&] {
        std::uint8_t answer[8]{};
        return resultOf(
            board.request(Command::BlockBoard, {flag, low(address), high(address), low(length), high(length)}) &&
            board.receive(answer) && answer[1] != kFrameMark &&
            answer[2] != static_cast<std::uint8_t>(Command::BlockBoard));
    });
}

EXPORTED const contracts::TmDriverTable* TM_LOAD()
{
    return platform::guardExport(static_cast<const contracts::TmDriverTable*>(nullptr), [&] {
        static constexpr contracts::TmDriverTable kTable{&kInfo,   WSetPort,  GetNumBIOS, GetNumIdE, ReadMemI,
                                                         ReadMemE, WriteMemI, WriteMemE,  [] {}};
        return &kTable;
    });
}
CHECK_EXPORT(contracts::kTmLoad, TM_LOAD);

}  // namespace tmreader
