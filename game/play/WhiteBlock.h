#pragma once

// A translucent white rectangle over a comic page, in page pixels. With translationOnly set it
// is drawn only while the language is not English (it covers lettering the translation replaces).
struct WhiteBlock {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    bool translationOnly = false;
};
