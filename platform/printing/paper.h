#pragma once

namespace printing {

enum class PaperSizes { Letter, Legal, A4 };
enum class Orientation { Portrait, Landscape };

struct PaperSetup {
    PaperSizes size = PaperSizes::A4;
    Orientation orientation = Orientation::Portrait;
};

/// Pages count from 1, and both ends are included.
struct PageRange {
    int first = 1;
    int last = 1;
};

}  // namespace printing
