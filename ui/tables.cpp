// Tables: cells, their precision and their text.
#include "ui/layer.h"

namespace ui {

using namespace detail;

// Finds the control and checks its kind for the functions below, reporting a failure under the
// caller's name in `what`. Callers answer ERR_BAD_CONTROL on null, so a wrong kind appears as
// ERR_TYPE only in the error report.
static Control* table_control(int panel, int control, const char* what) {
    Control* c = find_control(panel, control);
    if (!c) {
        fail(ERR_BAD_CONTROL, what, panel, control);
        return nullptr;
    }
    if (c->def->kind != Kind::Table) {
        fail(ERR_TYPE, what, panel, control);
        return nullptr;
    }
    return c;
}

// Rows and columns count from 1 and cells lie row after row. With 4 columns, row 2, column 3 gives
// 1 * 4 + 2 = 6. Anything outside the table gives -1.
static int cell_index(Control& c, int row, int col) {
    if (row < 1 || row > c.rows || col < 1 || col > c.cols) return -1;
    return (row - 1) * c.cols + (col - 1);
}

int set_table_size(int panel, int control, int rows, int cols) {
    Control* c = table_control(panel, control, "set_table_size");
    if (!c) return ERR_BAD_CONTROL;
    // Zero rows or columns are accepted and leave an empty table. The upper limits keep rows *
    // cols at 100,000,000 or less, which fits a 32-bit int.
    if (rows < 0 || cols < 0 || rows > 100000 || cols > 1000) return fail(ERR_BAD_INDEX, "set_table_size", panel, control);
    std::vector<double> cells(static_cast<size_t>(rows * cols), 0.0);
    std::vector<int> prec(static_cast<size_t>(rows * cols), c->def->precision);
    std::vector<std::string> text(static_cast<size_t>(rows * cols));
    // Copies the part that the old and new sizes share. The old offset uses the old column count
    // and the new one `cols`: widening from 3 to 5 columns moves row 2, column 1 from offset 3 to
    // 5. This must run before c->cols changes, because cell_index reads it.
    for (int r = 1; r <= std::min(rows, c->rows); ++r)
        for (int k = 1; k <= std::min(cols, c->cols); ++k) {
            cells[(r - 1) * cols + k - 1] = c->cells[cell_index(*c, r, k)];
            prec[(r - 1) * cols + k - 1] = c->cell_precision[cell_index(*c, r, k)];
            text[(r - 1) * cols + k - 1] = c->cell_text[cell_index(*c, r, k)];
        }
    c->rows = rows;
    c->cols = cols;
    // The three vectors are replaced together with the size, since one offset from cell_index
    // serves them all.
    c->cells = std::move(cells);
    c->cell_precision = std::move(prec);
    c->cell_text = std::move(text);
    notify_control(panel, control);
    return OK;
}

int get_table_size(int panel, int control, int& rows, int& cols) {
    Control* c = table_control(panel, control, "get_table_size");
    if (!c) return ERR_BAD_CONTROL;
    rows = c->rows;
    cols = c->cols;
    return OK;
}

int set_table_cell(int panel, int control, int row, int col, double v) {
    Control* c = table_control(panel, control, "set_table_cell");
    if (!c) return ERR_BAD_CONTROL;
    int i = cell_index(*c, row, col);
    if (i < 0) return fail(ERR_BAD_INDEX, "set_table_cell", panel, control);
    c->cells[i] = v;
    // A number written to a cell drops the text it had, so the text getter then returns an empty
    // string.
    c->cell_text[i].clear();
    notify_control(panel, control);
    return OK;
}

int get_table_cell(int panel, int control, int row, int col, double& v) {
    Control* c = table_control(panel, control, "get_table_cell");
    if (!c) return ERR_BAD_CONTROL;
    int i = cell_index(*c, row, col);
    if (i < 0) return fail(ERR_BAD_INDEX, "get_table_cell", panel, control);
    // Noted only once the index is known to be good, and for the whole control: the read log does
    // not tell cells apart.
    note_read(panel, control);
    v = c->cells[i];
    return OK;
}

int set_table_cell_text(int panel, int control, int row, int col, const std::string& text) {
    Control* c = table_control(panel, control, "set_table_cell_text");
    if (!c) return ERR_BAD_CONTROL;
    int i = cell_index(*c, row, col);
    if (i < 0) return fail(ERR_BAD_INDEX, "set_table_cell_text", panel, control);
    // The cell's number stays as it was, and get_table_cell still returns it.
    c->cell_text[i] = text;
    notify_control(panel, control);
    return OK;
}

int get_table_cell_text(int panel, int control, int row, int col, std::string& text) {
    Control* c = table_control(panel, control, "get_table_cell_text");
    if (!c) return ERR_BAD_CONTROL;
    int i = cell_index(*c, row, col);
    if (i < 0) return fail(ERR_BAD_INDEX, "get_table_cell_text", panel, control);
    text = c->cell_text[i];
    return OK;
}

int set_table_cell_precision(int panel, int control, int row, int col, int decimals) {
    Control* c = table_control(panel, control, "set_table_cell_precision");
    if (!c) return ERR_BAD_CONTROL;
    int i = cell_index(*c, row, col);
    if (i < 0) return fail(ERR_BAD_INDEX, "set_table_cell_precision", panel, control);
    // Out-of-range precision is adjusted, not refused: 20 is stored as 15 and -2 as 0, and the
    // call still returns OK.
    c->cell_precision[i] = std::clamp(decimals, 0, 15);
    notify_control(panel, control);
    return OK;
}

int get_table_cell_precision(int panel, int control, int row, int col, int& decimals) {
    Control* c = table_control(panel, control, "get_table_cell_precision");
    if (!c) return ERR_BAD_CONTROL;
    int i = cell_index(*c, row, col);
    if (i < 0) return fail(ERR_BAD_INDEX, "get_table_cell_precision", panel, control);
    decimals = c->cell_precision[i];
    return OK;
}

}  // namespace ui
