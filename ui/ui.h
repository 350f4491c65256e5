// The panel layer: a Qt-free model of panels, numbered controls, menus and graphs,
// loaded from the resource file and driven by user actions from a view (the Qt view
// or the headless test driver). Calls take integer handles and return a status
// (0 or a positive value on success, a negative error code otherwise); a call on a
// discarded handle or an unknown control changes nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

// ---- status codes ---------------------------------------------------------------
enum Status {
    OK = 0,
    ERR_BAD_PANEL = -1,
    ERR_BAD_CONTROL = -2,
    ERR_BAD_ATTRIBUTE = -3,
    ERR_BAD_INDEX = -4,
    ERR_NO_RESOURCE = -5,
    ERR_BAD_MENU = -6,
    ERR_BAD_PLOT = -7,
    ERR_TYPE = -8,
};

// ---- events (callbacks test these numbers) ---------------------------------------
enum Event {
    EVENT_COMMIT = 1,
    EVENT_VAL_CHANGED = 2,
    EVENT_LEFT_CLICK = 3,
    EVENT_LEFT_DOUBLE_CLICK = 4,
    EVENT_RIGHT_CLICK = 5,
    EVENT_RIGHT_DOUBLE_CLICK = 6,
    EVENT_GOT_FOCUS = 8,
    EVENT_LOST_FOCUS = 9,
    EVENT_CLOSE = 11,
    EVENT_PANEL_SIZE = 12,
};

// ---- colours (24-bit RGB) -------------------------------------------------------
constexpr int RED = 0xFF0000;
constexpr int GREEN = 0x00FF00;
constexpr int BLUE = 0x0000FF;
constexpr int BLACK = 0x000000;
constexpr int WHITE = 0xFFFFFF;
constexpr int MAGENTA = 0xFF00FF;
constexpr int YELLOW = 0xFFFF00;
constexpr int GREY = 0x808080;
constexpr int TRANSPARENT = 0x1000000;

// ---- callbacks ------------------------------------------------------------------
using CtrlCallback = int (*)(int panel, int control, int event, void* data, int data1, int data2);
using PanelCallback = int (*)(int panel, int event, void* data, int data1, int data2);
using MenuCallback = void (*)(int menu_bar, int item, void* data, int panel);

void register_ctrl_callback(const std::string& name, CtrlCallback fn);
void register_panel_callback(const std::string& name, PanelCallback fn);
void register_menu_callback(const std::string& name, MenuCallback fn);
CtrlCallback find_ctrl_callback(const std::string& name);

// ---- control kinds and attributes -----------------------------------------------
enum class Kind {
    Numeric, String, Ring, List, Binary, TextBox, Table, Picture, Graph, Command, Tab,
    Decoration, TextMessage
};
enum class DataType { Int, Float, Double, String };

enum class Attr {
    Dimmed,        // int 0/1
    Visible,       // int 0/1
    Top, Left, Height, Width,
    TextColor,     // value colour
    LabelColor,
    MarkColor,     // colour mark of a tab (red = open calculator)
    Precision,     // decimals shown
    CtrlMode,      // 0 indicator, 1 input (hot)
    TabStyle,      // appearance flag of the part toolbar tabs
    Label,         // string
    MinValue, MaxValue,  // double
    Scientific,    // int, a Notation: display format
    CursorOn,      // unused marker
};

// How a numeric control shows its value. Exponent and general notation count the
// precision as the decimals of the mantissa (precision + 1 significant digits); general
// notation uses fixed or exponent form, whichever is shorter ("format": "general").
enum Notation { NOTATION_FIXED = 0, NOTATION_EXPONENT = 1, NOTATION_GENERAL = 2 };

// ---- panel lifecycle -------------------------------------------------------------
// Loads panel `resource` from the resource file as a child of `parent` (0 = top
// level). Returns the new handle (> 0) or ERR_NO_RESOURCE.
int load_panel(int parent, int resource);
int discard_panel(int panel);
int display_panel(int panel);
int hide_panel(int panel);
bool panel_exists(int panel);
int panel_resource(int panel);  // resource number of a live panel, or error
int panel_parent(int panel);

enum class PanelAttr { Top, Left, Height, Width, Visible, Title };
int set_panel_attr(int panel, PanelAttr a, int value);
int set_panel_attr(int panel, PanelAttr a, const std::string& value);
int get_panel_attr(int panel, PanelAttr a, int& value);
int get_panel_attr(int panel, PanelAttr a, std::string& value);

int set_active_panel(int panel);
int get_active_panel();
int get_active_ctrl(int panel);  // control with the focus, or 0
int set_active_ctrl(int panel, int control);

// ---- control values --------------------------------------------------------------
bool control_exists(int panel, int control);
int get_value(int panel, int control, int& v);
int get_value(int panel, int control, float& v);
int get_value(int panel, int control, double& v);
int get_value(int panel, int control, std::string& v);
int set_value(int panel, int control, int v);
int set_value(int panel, int control, float v);
int set_value(int panel, int control, double v);
int set_value(int panel, int control, const std::string& v);
int set_value(int panel, int control, const char* v);
int default_value(int panel, int control);  // restore the resource default
// The value a numeric, ring or switch control has in the resource (its default).
int get_default_value(int panel, int control, double& v);
int control_kind(int panel, int control, Kind& k);

int set_attr(int panel, int control, Attr a, int v);
int set_attr(int panel, int control, Attr a, double v);
int set_attr(int panel, int control, Attr a, const std::string& v);
int get_attr(int panel, int control, Attr a, int& v);
int get_attr(int panel, int control, Attr a, double& v);
int get_attr(int panel, int control, Attr a, std::string& v);

// ---- rings and lists: items with a label and a numeric value ---------------------
int clear_items(int panel, int control);
int insert_item(int panel, int control, int index, const std::string& label, double value);  // -1 appends
int num_items(int panel, int control, int& n);
int get_index(int panel, int control, int& index);
int set_index(int panel, int control, int index);
int get_item_label(int panel, int control, int index, std::string& label);
int get_item_value(int panel, int control, int index, double& value);
// Chooses the item whose value is v; when no item has it, no item is chosen and the
// control keeps v as its value (a stored value that the list does not offer).
int select_value(int panel, int control, double v);

// ---- text boxes -------------------------------------------------------------------
int insert_text_line(int panel, int control, int index, const std::string& line);  // -1 appends
int num_text_lines(int panel, int control, int& n);
int get_text_line(int panel, int control, int index, std::string& line);
int reset_text_box(int panel, int control, const std::string& text);

// ---- tables (rows and columns count from 1) --------------------------------------
int set_table_size(int panel, int control, int rows, int cols);
int get_table_size(int panel, int control, int& rows, int& cols);
int set_table_cell(int panel, int control, int row, int col, double v);
int get_table_cell(int panel, int control, int row, int col, double& v);
int set_table_cell_precision(int panel, int control, int row, int col, int decimals);
int get_table_cell_precision(int panel, int control, int row, int col, int& decimals);
// A text that the cell shows instead of its number ("-", "21(b)"); "" shows the number
// again. Writing a number into the cell clears its text.
int set_table_cell_text(int panel, int control, int row, int col, const std::string& text);
int get_table_cell_text(int panel, int control, int row, int col, std::string& text);

// ---- pictures ----------------------------------------------------------------------
int display_image_file(int panel, int control, const std::string& path);

// ---- graphs -------------------------------------------------------------------------
enum class PlotStyle { Line, Scatter, LineScatter, Bars };
enum class Axis { X, Y, Y2 };
struct Plot {
    int handle = 0;
    std::vector<double> x, y;
    PlotStyle style = PlotStyle::Line;
    int color = RED;
    bool right_axis = false;
    std::string text;                    // text plot (label at x[0], y[0])
    bool polygon = false, filled = false;
    int fill_color = TRANSPARENT;
    std::string name;  // its entry in the graph's legend ("": none)
    // A limit line (plot_limit): 1 across the graph at x = x[0], 2 at y = y[0]; `text`
    // is its label. 3: a shaded band (plot_band) from x[0] to x[1] over the whole height.
    // Autoscaling and cursors pass them by.
    int limit = 0;
};
struct Cursor {
    double x = 0, y = 0;
    int color = BLUE;
    int plot = 0;    // handle of the plot the cursor sits on (0: free)
    int point = -1;  // index of the point within that plot
};
struct AxisState {
    double min = 0, max = 1;
    bool autoscale = true;
    bool log = false;
    std::string name;
    int decimals = 1;
    // The least span an autoscaled axis shows; below 0 the axis decides from its unit:
    // a level axis (unit dB) spans 10 dB at least, so that a flat result looks flat.
    double min_span = -1;
};

// Returns the new plot handle (> 0; per graph, increasing, never reused).
int plot_xy(int panel, int control, const std::vector<double>& x, const std::vector<double>& y,
            PlotStyle style, int color, bool right_axis = false);
int plot_text(int panel, int control, double x, double y, const std::string& text, int color);
int plot_polygon(int panel, int control, const std::vector<double>& x,
                 const std::vector<double>& y, int color, int fill_color);
// A model's validity limit (a plane-wave limit, the range a fit holds in) or a cap a
// result is held at: a dashed line across the graph at x = value (Axis::X) or at
// y = value (Axis::Y, Axis::Y2), labelled. Returns its plot handle; delete_plot removes
// it like any plot. A limit outside the range shown is not drawn.
int plot_limit(int panel, int control, Axis axis, double value, const std::string& label, int color);
// A shaded band from x = x_from to x = x_to over the whole height of the graph, whatever
// range its y axis shows (the part of a result graph where a model does not hold); the
// edge in `color`, the shade in `fill_color`. Autoscaling and cursors pass it by.
int plot_band(int panel, int control, double x_from, double x_to, int color, int fill_color);
// Names a plot in the graph's legend. A graph shows a legend as soon as one of its
// plots has a name; curves of the same name and colour share one entry.
int set_plot_name(int panel, int control, int plot, const std::string& name);
int delete_plot(int panel, int control, int plot);  // plot -1 deletes every plot
int plot_exists(int panel, int control, int plot);   // 1 yes, 0 no, or error
int get_plots(int panel, int control, std::vector<Plot>& out);
int set_plot_color(int panel, int control, int plot, int color);
int set_axis(int panel, int control, Axis axis, double min, double max, bool autoscale);
int get_axis(int panel, int control, Axis axis, AxisState& out);
// The range an axis shows now: its own range when fixed, else the range of the data
// plotted against it with a margin, never less than its least span.
int shown_axis_range(int panel, int control, Axis axis, double& min, double& max);
int set_axis_min_span(int panel, int control, Axis axis, double span);
int set_axis_name(int panel, int control, Axis axis, const std::string& name);
// Linear (false) or logarithmic (true) mapping of an axis.
int set_axis_log(int panel, int control, Axis axis, bool log);
int num_cursors(int panel, int control, int& n);
int set_cursor(int panel, int control, int cursor, double x, double y);
int get_cursor(int panel, int control, int cursor, double& x, double& y);
int set_cursor_color(int panel, int control, int cursor, int color);
int get_cursor_color(int panel, int control, int cursor, int& color);
// The plot under a cursor and the index of the point it sits on (plot 0 if none).
int get_cursor_plot(int panel, int control, int cursor, int& plot, int& point);
// Moves a cursor onto the nearest point of any plot (what a user click does).
int snap_cursor(int panel, int control, int cursor, double x, double y);

// ---- menus ------------------------------------------------------------------------
enum class MenuAttr { Checked, Dimmed, Text };
int get_menu_bar(int panel);  // handle of the panel's menu bar, or error
int set_menu_attr(int menu_bar, int item, MenuAttr a, int v);
int set_menu_attr(int menu_bar, int item, MenuAttr a, const std::string& v);
int get_menu_attr(int menu_bar, int item, MenuAttr a, int& v);
int get_menu_attr(int menu_bar, int item, MenuAttr a, std::string& v);
// Adds an item to `menu` before item `before` (-1: at the end); returns its id.
int new_menu_item(int menu_bar, int menu, int before, const std::string& text, MenuCallback cb);
int discard_menu_item(int menu_bar, int item);
bool menu_item_exists(int menu_bar, int item);

// ---- model inspection for views --------------------------------------------------
struct MenuItem {
    int id = 0;
    std::string text;
    std::string callback_name;
    MenuCallback callback = nullptr;
    bool checked = false, dimmed = false, separator = false;
    std::string shortcut;         // key sequence in the desktop's notation ("Ctrl+S", "F5")
    std::vector<MenuItem> items;  // a menu holds items
};
std::vector<int> panels();                 // live panels in load order
std::vector<int> controls(int panel);      // control ids in resource order
const std::vector<MenuItem>* menu_tree(int menu_bar);
std::string panel_callback_name(int panel);
std::string control_callback_name(int panel, int control);  // "" when it has none
// A pop-up panel that behaves as a dialog: it stays above the other panels while it is
// shown, Escape closes it and Return presses its default button. Resource: "dialog":
// {"default": id, "cancel": id}; a panel with a button whose callback is "OkCallback"
// (the button that hides its panel) is a dialog with that button as both.
struct DialogInfo {
    bool dialog = false;
    int default_ctrl = 0;  // pressed by Return (0: none)
    int cancel_ctrl = 0;   // pressed by Escape (0: Escape hides the panel)
};
DialogInfo panel_dialog(int panel);

// ---- user actions (views and the test driver call these) ------------------------
// Each sets what the user changed and fires the callback event sequence.
int user_commit_value(int panel, int control, double v);
int user_commit_text(int panel, int control, const std::string& v);
int user_select_index(int panel, int control, int index);  // ring, list: 2 then 1
int user_click(int panel, int control);                     // 3 then 1
int user_double_click(int panel, int control);              // 3 then 4
int user_right_click(int panel, int control);               // 5
int user_right_double_click(int panel, int control);        // 6
int user_move_cursor(int panel, int control, int cursor, double x, double y);  // snaps, then 1
int user_menu(int menu_bar, int item);
int user_panel_event(int panel, int event, int data1 = 0, int data2 = 0);
int user_focus(int panel, int control);
// Types a value into table cell (row, col), counted from 1: commit with data1 = row, data2 = col.
int user_commit_cell(int panel, int control, int row, int col, double v);

// ---- text typed into a number field -------------------------------------------------
// The number that text typed into a numeric field stands for: one of the field's words
// ("computed"), or a decimal number written with a point and an optional exponent
// ("12", "-1.5", ".5", "2e-3"), blanks around it allowed, finite in double precision.
// Anything else is no number here: a comma ("1,5" and "2,500" alike: which of the two
// is a decimal point is never guessed), "nan", "inf", a hexadecimal number, a number
// beyond the double range ("1e400"), an empty field. False then.
bool read_typed_number(int panel, int control, const std::string& text, double& v);
// What the user typed into a numeric input and committed (Return, or leaving the field).
// A number is committed as user_commit_value commits it. Text that is no number is
// refused with one "Unreasonable Input": the sentence the application has for an
// impossible value of the field (the field-sentence hook), else one built from the
// field's label and range, followed by what was typed. The field then shows the text
// typed, its value and every other control stay, and no callback fires.
int user_type_text(int panel, int control, const std::string& text);
// The text a numeric field shows instead of its value after such a refusal: returns 1 and
// the text while it does, 0 while the field shows its value (a number typed, or a program
// write, ends the refusal).
int get_typed_text(int panel, int control, std::string& text);
// The message that refused it ("" when the field holds no such text).
int get_typed_text_message(int panel, int control, std::string& text);
// The sentence for a field built from its label and range: "<label> takes a number from
// <min> to <max>."
std::string generic_field_sentence(int panel, int control);
// Returns the application's sentence for an impossible value of a field ("" when it has
// none). It is asked with the field still holding its value and may look at the panels
// inside a transaction of its own.
using FieldSentenceHook = std::string (*)(int panel, int control);
void set_field_sentence_hook(FieldSentenceHook hook);

// ---- what the user and the program changed -----------------------------------------
// After every user commit of a value (a number, a text, a ring or list choice, a switch,
// a table cell; not while a transaction is open), once the control's callbacks have
// returned: the control, and the controls whose content the callbacks wrote.
using UserCommitHook = void (*)(int panel, int control, const std::vector<std::pair<int, int>>& written);
void set_user_commit_hook(UserCommitHook hook);
// The controls whose content (value, text, items, cells, lines, plots, axes; not
// attributes such as dimming) is written between begin_write_log and end_write_log.
// Logs nest: end_write_log(mark) gives what was written since its begin.
std::size_t begin_write_log();
std::vector<std::pair<int, int>> end_write_log(std::size_t mark);
// The same for the controls whose value is read (get_value, get_index, get_table_cell).
std::size_t begin_read_log();
std::vector<std::pair<int, int>> end_read_log(std::size_t mark);
// Every message box shown (or held by a transaction) is counted: the titles of those
// since `message_serial()` returned `serial`.
std::size_t message_serial();
std::vector<std::string> message_titles_since(std::size_t serial);

// ---- services a view provides -----------------------------------------------------
enum FileSelect { FILE_NONE = 0, FILE_EXISTING = 1, FILE_NEW = 2 };

class View {
  public:
    virtual ~View() = default;
    virtual void panel_loaded(int panel) { (void)panel; }
    virtual void panel_discarded(int panel) { (void)panel; }
    virtual void panel_changed(int panel) { (void)panel; }
    virtual void control_changed(int panel, int control) { (void)panel; (void)control; }
    virtual void menu_changed(int menu_bar) { (void)menu_bar; }
    virtual void message(const std::string& title, const std::string& text) = 0;
    virtual int confirm(const std::string& title, const std::string& text) = 0;  // 1 yes
    // A question about work that is not saved, with three answers: ANSWER_YES (save it),
    // ANSWER_NO (go on without saving) or ANSWER_CANCEL (leave everything as it is).
    // A view without such a box asks yes or no.
    virtual int ask_to_save(const std::string& title, const std::string& text) { return confirm(title, text); }
    // save: a dialog for a file to write. Returns a FileSelect status and the path.
    virtual int select_file(const std::string& dir, const std::string& default_name,
                            const std::string& filter, const std::string& title, bool save,
                            std::string& path) = 0;
    virtual void stdout_text(const std::string& text) = 0;
    virtual void wait_cursor(bool on) { (void)on; }
    virtual int copy_to_clipboard(int panel, int control) = 0;
    virtual int print_control(int panel, int control) = 0;
    virtual void screen_size(int& height, int& width) { height = 768; width = 1024; }
    virtual int dialog_font_height() { return 13; }
    virtual void run_loop() {}
    virtual void quit_loop() {}
    virtual void process_events() {}
};
void set_view(View* view);  // nullptr: the silent default view
View& view();

// Convenience wrappers over the view.
void message_popup(const std::string& title, const std::string& text);
// Text quoted in a message, in double quotes: control bytes (a NUL would end the message
// there) and bytes that are not UTF-8 written as \xNN, a tab as a space, at most `max_chars`
// characters and "..." where it goes on.
std::string quoted_text(const std::string& text, int max_chars);
int confirm_popup(const std::string& title, const std::string& text);
enum Answer { ANSWER_CANCEL = -1, ANSWER_NO = 0, ANSWER_YES = 1 };
// Asks whether to save work before it is closed: an Answer.
int ask_to_save_popup(const std::string& title, const std::string& text);
int file_select_popup(const std::string& dir, const std::string& default_name,
                      const std::string& filter, const std::string& title, bool save,
                      std::string& path);
void stdout_print(const std::string& text);
int run_user_interface();
void quit_user_interface(int code);
void process_system_events();

// ---- resource file ---------------------------------------------------------------
// Loads and validates the resource file (JSON). Returns an empty string on success,
// else a description of every problem found.
std::string load_resource_file(const std::string& path);
std::string load_resource_text(const std::string& json_text);
bool resource_has_panel(int resource);
std::vector<int> resource_panels();
// Checks that every callback name in the resource is registered; returns the missing ones.
std::vector<std::string> unregistered_callbacks();

// ---- transactions ------------------------------------------------------------------
// Changes made between begin and rollback never reach the view and are undone whole:
// panels, controls, graphs and menus are as they were at begin. Between begin and
// commit the view sees nothing (messages wait too); commit shows every change at once
// and then the messages in order. Transactions do not nest: begin returns false while
// one is open.
bool begin_transaction();
void commit_transaction();
void rollback_transaction();
bool in_transaction();
// From this call to the end of the transaction, input controls that the program writes
// are watched: a numeric input left outside its range or not finite, or a ring value
// that none of its items has, is a problem (the ring keeps its item; no error hook).
void watch_inputs();
struct InputProblem {
    int panel = 0, control = 0;
    double value = 0;
    bool ring = false;    // a ring or list value without an item
    bool binary = false;  // a switch given a value other than 0 or 1
};
// The problems found so far, in the order the controls were first written.
std::vector<InputProblem> input_problems();
// The message boxes held by the open transaction, (title, text) in order.
std::vector<std::pair<std::string, std::string>> held_messages();
// A quiet transaction asks the user nothing: a confirm dialog is answered no, a file
// dialog cancelled, standard output and the wait cursor are dropped. Ends with the
// transaction.
void set_transaction_quiet();

// Discards every panel (tests start from a clean model).
void reset_panels();

// Every failed call is reported here (tests turn it into a failure).
using ErrorHook = std::function<void(const std::string& what)>;
void set_error_hook(ErrorHook hook);

}  // namespace ui
