#include "board/boardlayout.h"

#include <algorithm>
#include <cmath>

namespace kalvora::ui {

BoardLayout BoardLayout::compute(float width, float height, QSizeF ballPanelSize, QSizeF optionsPanelSize,
                                 float headerHeight)
{
    BoardLayout l;
    l.background = QRectF(0, 0, width, height);

    const float boardX = 16;
    const float boardY = 20;
    const float boardW = width - 32;
    const float boardH = height - 40;
    l.board = QRectF(boardX, boardY, boardW, boardH);

    l.frame = QRectF(boardX - 6, boardY - 6, width - 20, boardH + 12);

    l.columnWidth = boardW / static_cast<float>(Columns) - 3.0f;
    l.cellHeight = boardH / static_cast<float>(Rows) - 3.0f;

    const float ballW = static_cast<float>(ballPanelSize.width());
    const float ballH = static_cast<float>(ballPanelSize.height());
    l.ballPanel = QPointF(boardW / 2.0f - ballW / 2.0f + boardX,
                          boardH / 2.0f - ballH / 2.0f + boardY);

    const float optionsW = static_cast<float>(optionsPanelSize.width());
    const float optionsH = static_cast<float>(optionsPanelSize.height());
    l.optionsPanel = QPointF(boardW / 2.0f - optionsW / 2.0f + boardX,
                             boardH / 2.0f - optionsH / 2.0f + boardY + headerHeight);
    return l;
}

int BoardLayout::edge(float size, int i)
{
    return static_cast<int>(std::lround(static_cast<double>(size) * i));
}

float clampTextSize(float size)
{
    return std::clamp(size, 1.0f, 512.0f);
}

} // namespace kalvora::ui
