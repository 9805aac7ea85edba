// Direct video: adapter detection, the video state, strings and line runs written straight into
// text video memory, rectangles recoloured, saved, restored and scrolled, and the attribute byte
// built from and split into its colours.
//
// THE DIRECT VIDEO SET. These routines (with ZHDIRKEY, ZHTXTBUF and ZHPOINTR) form a set of
// their own beside the video services of ZHVIDEO: some do the same kind of job with other rules
// (ColorTextRect against ColorScreenRect, a rectangle buffer without a size header, DosVersion
// that also clears the critical-error code, a colour attribute from two colours against the
// colour table's), and one name, DosVersion, is the same. So the whole set lives in the
// namespace `direct`: direct::DosVersion beside ::DosVersion, direct::ColourAttribute(fore, back)
// beside the colour table's ::ColourAttribute(index).
//
// Rows and columns are 1-based; each cell is a character byte followed by an attribute byte, the
// row length is the current mode's (80 or 40 columns), and the cell of row r, column c lies at
// cell offset (r - 1) x columns + (c - 1) of its page. A run written past the end of a row goes
// on at the start of the next, as in video memory; cells past the last row are not written.
// PrintLines and PrintAt write page 0; the rectangle, scroll and PrintAtCursor routines the active
// page, and hide the pointer while they write.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace direct {

// Adapter codes of DisplayAdapter.
enum AdapterCode : int16_t {
  kAdapterMonochrome = 1,  // monochrome display adapter
  kAdapterHercules = 2,
  kAdapterCga = 3,
  kAdapterEgaMono = 4,
  kAdapterEgaColour = 5,
  kAdapterMonoDisplay = 6,  // display combination: monochrome display
  kAdapterVgaColour = 7,    // display combination: VGA colour display
  kAdapterMcgaMono = 8,
  kAdapterMcga = 9,
  kAdapterEgaHighRes = 10,
  kAdapterOther = 11,
};

// The adapter code, tested once and then cached; sets the video segment (B000h when the BIOS
// controller port is 3B4h, else B800h) and the retrace port (3DAh on a CGA, else 0).
int16_t DisplayAdapter();
// The module's video segment and retrace port (0 until DisplayAdapter ran; every screen routine
// runs it first when the segment is still 0).
uint16_t VideoSegment();
uint16_t RetracePort();

// Current mode, active page, bytes of one page, rows and columns. Rows is 25 with a monochrome
// controller or without an EGA or later BIOS, else the BIOS row count.
void VideoInfo(int16_t& mode, int16_t& page, int16_t& regenSize, int16_t& rows, int16_t& columns);

// Attribute 255 in the routines below writes characters only and keeps the screen's attributes.
inline constexpr int kKeepAttribute = 255;

// Writes count strings of lines, one a screen row, from the BIOS cursor of page 0 (which does not
// move): of each its characters from firstColumn (1-based) for width cells, blank-padded. count
// is cut to the strings the span holds.
void PrintLines(std::span<const std::string> lines, int count, int firstColumn, int width,
                int attribute);
// Writes text at (row, column) of page 0; the cursor does not move. An empty text writes nothing.
void PrintAt(std::string_view text, int row, int column, int attribute);
// Writes text at the cursor of the active page; the cursor does not move.
void PrintAtCursor(std::string_view text, int attribute);

// Sets the attribute of every cell of the rectangle, keeping the characters.
void ColorTextRect(int top, int left, int bottom, int right, int attribute);
// Rectangle buffer: the cells (character, attribute) row after row, no header. SaveTextRect sizes
// the buffer to the rectangle; RestoreTextRect writes what the buffer holds of it.
void SaveTextRect(int top, int left, int bottom, int right, std::string& buffer);
void RestoreTextRect(int top, int left, int bottom, int right, std::string_view buffer);
// Writes the rectangle back from a larger rectangle buffer whose rows are bufferRowWidth cells
// long, starting at cell bufferPosition of it (1-based: the cell of buffer row y, column x is
// (y - 1) x bufferRowWidth + x), row after row. For a whole-screen copy the rectangle's own cells
// are at position (top - 1) x 80 + left.
void RestoreTextRectPart(int top, int left, int bottom, int right, int bufferRowWidth,
                         int bufferPosition, std::string_view buffer);

// Moves the rectangle's rows down (up) or its columns right (left) by count and blanks the count
// vacated rows or columns: their characters become blanks, their attributes stay. A count of 0
// (or less) does nothing; a count beyond the rectangle blanks all of it. page 255 is the active
// page.
inline constexpr int kActivePage = 255;
void ScrollDown(int top, int left, int bottom, int right, int count, int page);
void ScrollUp(int top, int left, int bottom, int right, int count, int page);
void ScrollRight(int top, int left, int bottom, int right, int count, int page);
void ScrollLeft(int top, int left, int bottom, int right, int count, int page);

// Attribute byte: foreground in bits 0-3, foreground 16 or more sets the blink bit 7, background
// in bits 4-6 (ColourAttribute(17, 1) is 145, blinking blue on blue).
int16_t ColourAttribute(int foreground, int background);
// The reverse: foreground bits 0-3, plus 16 when bit 7 is set; background bits 4-6.
void SplitAttribute(int attribute, int16_t& foreground, int16_t& background);

}  // namespace direct
