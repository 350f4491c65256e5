// Graph readouts of the open calculator.
#include "app/shell/shell.h"

// The cursor readouts are filled by the figure history of each results graph.
void read_cursor() {}

// Recent project files open through the project-file reader.
void Open_recent_file(int index) { (void)index; }
