// tallymere-xlsx OUTPUT TITLE ROWS [TITLE ROWS]...
//
// Writes an .xlsx workbook in constant-memory mode: one sheet per TITLE, its
// cells read from the file ROWS, then the empty sheet "Sheet". ROWS holds the
// sheet rows in order, each a run of cells ended by a line feed. A cell is
// "n" (a number in plain decimal notation) or "s" (a text), then the length of
// its UTF-8 bytes in decimal, ":" and the bytes; an empty text is no cell
// content. On failure the message, naming the sheet, row and column where it
// stopped, goes to standard error and the status is 1.

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace
{

int fail(const std::string &message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

// A sheet column's name: A, B, ..., Z, AA, ... (column counted from 0).
std::string columnName(lxw_col_t column)
{
    std::string name;
    for (unsigned long n = column + 1UL; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

std::string cellPlace(const char *sheet, lxw_row_t row, lxw_col_t column)
{
    return std::string("The sheet \"") + sheet + "\", row " + std::to_string(row + 1UL) + ", column "
        + columnName(column);
}

// Reads one cell of the rows file into kind and text; false at a line end
// (the row ends) or at the end of the file. A malformed file sets error.
bool readCell(std::istream &rows, char &kind, std::string &text, bool &rowEnded, std::string &error)
{
    rowEnded = false;
    const int first = rows.get();
    if (first == std::char_traits<char>::eof())
        return false;
    if (first == '\n') {
        rowEnded = true;
        return false;
    }
    kind = static_cast<char>(first);
    std::size_t length = 0;
    int digit = rows.get();
    bool anyDigit = false;
    for (; digit >= '0' && digit <= '9'; digit = rows.get()) {
        anyDigit = true;
        length = length * 10 + static_cast<std::size_t>(digit - '0');
        if (length > (std::size_t(1) << 31)) {
            error = "too long";
            return false;
        }
    }
    if ((kind != 'n' && kind != 's') || !anyDigit || digit != ':') {
        error = "malformed";
        return false;
    }
    text.resize(length);
    if (length > 0 && !rows.read(text.data(), static_cast<std::streamsize>(length))) {
        error = "cut short";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2 || argc % 2 != 0)
        return fail("usage: tallymere-xlsx OUTPUT TITLE ROWS [TITLE ROWS]...");
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(argv[1], &options);
    if (!workbook)
        return fail(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED));

    std::string error;
    for (int i = 2; i + 1 < argc && error.empty(); i += 2) {
        const char *title = argv[i];
        lxw_worksheet *sheet = workbook_add_worksheet(workbook, title);
        std::ifstream rows(argv[i + 1], std::ios::binary);
        if (!sheet || !rows) {
            error = std::string("The sheet \"") + title + "\" could not be written.";
            break;
        }
        lxw_row_t row = 0;
        lxw_col_t column = 0;
        char kind = 's';
        std::string text;
        bool rowEnded = false;
        std::string malformed;
        while (error.empty()) {
            if (!readCell(rows, kind, text, rowEnded, malformed)) {
                if (!malformed.empty())
                    error = cellPlace(title, row, column) + ": the rows file is " + malformed + ".";
                if (!rowEnded)
                    break;
                ++row;
                column = 0;
                continue;
            }
            lxw_error written = LXW_NO_ERROR;
            if (kind == 'n')
                written = worksheet_write_number(sheet, row, column, std::strtod(text.c_str(), nullptr), nullptr);
            else if (text.find('\0') != std::string::npos)
                error = cellPlace(title, row, column) + ": the text holds a NUL character, which a cell cannot hold.";
            else if (!text.empty())
                written = worksheet_write_string(sheet, row, column, text.c_str(), nullptr);
            if (written != LXW_NO_ERROR)
                error = cellPlace(title, row, column) + ": " + lxw_strerror(written);
            ++column;
        }
    }
    if (error.empty() && !workbook_add_worksheet(workbook, "Sheet"))
        error = "The sheet \"Sheet\" could not be added.";

    errno = 0;
    const lxw_error closed = workbook_close(workbook);
    const int systemError = errno;
    if (!error.empty())
        return fail(error);
    if (closed == LXW_ERROR_CREATING_XLSX_FILE && systemError != 0)
        return fail(std::string(lxw_strerror(closed)) + " (" + std::strerror(systemError) + ")");
    if (closed != LXW_NO_ERROR)
        return fail(lxw_strerror(closed));
    return 0;
}
