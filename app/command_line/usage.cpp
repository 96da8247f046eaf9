/*
 * Holds tessarin-convert's usage texts as string constants and joins them for --help or for a
 * refused command line. HelpText puts the synopsis first and then the help of each direction.
 * WrongUsageText prints the error's sentence, then the usage for the direction the command asked
 * for, then a pointer to --help. Each help block starts with a newline, which makes the blank line
 * after whatever comes before it when texts are joined. Limits and exit codes are written out as
 * literal words, so they change only by hand when the code they describe changes.
 */
#include "app/command_line/usage.h"

// Each of its three lines ends in a newline, so any text appended starts on a line of its own. It
// lists all three forms, so a refused picture-to-workbook command line still shows the
// --to-picture form.
const char* const kSynopsis =
    "Usage: tessarin-convert [OPTIONS] PICTURE WORKBOOK\n"
    "       tessarin-convert [OPTIONS] PICTURE... --output-dir DIR\n"
    "       tessarin-convert --to-picture [OPTIONS] WORKBOOK PICTURE\n";

namespace {

// The exit statuses at the end follow ExitCodeOf(PictureConversionResult) in outcomes.cpp and
// ConvertPicturesIntoFolder. A picture over 800 x 600 gives 2, a picture over the --fit budget
// gives 3, a workbook not written gives 4, and with --output-dir anything short of every workbook
// written gives 5. Change the code and this text together.
constexpr const char* kToWorkbookHelp =
    "\n"
    "Renders PICTURE into the spreadsheet workbook WORKBOOK: every pixel becomes one cell\n"
    "filled with that pixel's colour, exactly as Tessarin's window does for a picture that\n"
    "was not painted on. WORKBOOK is written under exactly the name given, as an .xlsx\n"
    "workbook, or as an OpenDocument spreadsheet when its name ends in .ods (or with\n"
    "--format). With --output-dir, each PICTURE is written to DIR/NAME.xlsx (NAME.ods with\n"
    "--format ods), NAME being the picture's file name without its extension; pictures of\n"
    "the same name get NAME-2.xlsx, NAME-3.xlsx ... in the order given, so none replaces\n"
    "another's workbook. The pictures are converted on all processor cores.\n"
    "\n"
    "PICTURE may be a Windows bitmap, JPEG, icon, cursor, GIF, PCX or PNG file of at most\n"
    "800 x 600 pixels, or larger with --fit; the format is recognised by the file's first\n"
    "bytes. A photo is turned upright as its EXIF orientation says, and measured upright.\n"
    "\n"
    "Options (a value may follow its option, or be joined to it by '='):\n"
    "  --fit[=WxH]      scale a larger picture down, keeping its shape, to fit a box of W x H\n"
    "                   pixels (default 798x598, the canvas, so every cell is filled; at most\n"
    "                   800x600); never scaled up. Pictures of up to 100 megapixels are taken.\n"
    "                   The box is optional, so it is always joined: --fit=640x480.\n"
    "  --colours N      reduce the picture to at most N colours, N from 2 to 64000, chosen to\n"
    "                   look closest (also --colors). LibreOffice Calc opens an .xlsx of many\n"
    "                   colours slowly: for it choose 4096 or fewer, or write an .ods\n"
    "                   (see --format).\n"
    "  --dither         with --colours: spread each pixel's colour error over its neighbours,\n"
    "                   so that gradients stay smooth with few colours\n"
    "  --cell-size N    row height N points and the matching column width, N from 1 to 5, as\n"
    "                   the window offers them (default 1: the smallest cells)\n"
    "  --cell-pixels N  square cells of N x N screen pixels at 100 % zoom, N from 1 to 64\n"
    "                   (not with --cell-size); exactly so in LibreOffice Calc in an .ods,\n"
    "                   about 6 % wider there in an .xlsx\n"
    "  --format F       write WORKBOOK as F: xlsx (Office Open XML, what Excel and every\n"
    "                   spreadsheet application open) or ods (an OpenDocument spreadsheet,\n"
    "                   LibreOffice Calc's own). For LibreOffice choose ods: it opens an\n"
    "                   .ods of 16384 colours in 4 s where an .xlsx takes 38 s, and of 64000\n"
    "                   in half a minute where an .xlsx takes three and a half. Without\n"
    "                   --format a WORKBOOK ending in .ods is an OpenDocument spreadsheet,\n"
    "                   any other an .xlsx.\n"
    "  --output-dir DIR write one workbook per PICTURE into the folder DIR\n"
    "  --verbose        say what was done to each picture: its size, fitting, colours and\n"
    "                   the colour error (mean and largest distance in sRGB units)\n"
    "  --help           show this text\n"
    "\n"
    "Exit status: 0 converted; 1 wrong usage; 2 picture larger than 800 x 600 (without\n"
    "--fit); 3 picture file unreadable, damaged, holding no picture Tessarin can show, or\n"
    "larger than --fit takes; 4 workbook not written; 5 with --output-dir: some pictures\n"
    "were not converted (each is reported on a line of its own; the others were written).\n";

// Begins with its own Usage line, so WrongUsageText can show this block alone for --to-picture.
// Its exit statuses follow ExitCodeOf(WorkbookToPictureOutcome): an invalid request gives 1, a
// too-large read fault 2, a picture not written 4, and a zip or XML bomb 5. The 512 MB,
// 16777216-cell and 16384-pixel figures are text only.
constexpr const char* kToPictureHelp =
    "\n"
    "Usage: tessarin-convert --to-picture [--sheet NAME|N] [--transparent] [--cell-pixels-as-shown]\n"
    "                        [--verbose] WORKBOOK PICTURE\n"
    "\n"
    "With --to-picture, draws a worksheet of the .xlsx workbook WORKBOOK, or a table of the\n"
    "OpenDocument spreadsheet WORKBOOK, into PICTURE: the one a spreadsheet application shows\n"
    "on opening (the tab the workbook opens on when it is a visible worksheet, else the first\n"
    "visible worksheet), or the one --sheet names. Every cell's fill colour becomes one pixel,\n"
    "the cell in row r and column c the pixel (c-1, r-1), from A1 to the last filled cell;\n"
    "cells without a fill are white. PICTURE is a PNG picture, or a 24-bit BMP when its name\n"
    "ends in .bmp, written under exactly that name.\n"
    "Colours are read as spreadsheet applications write them (rgb, indexed with the default or\n"
    "the workbook's own palette, theme with tint, auto); a patterned fill is drawn as the mix\n"
    "of its two colours seen from a distance; a merged area shows its first cell's fill across\n"
    "it. Gradients and conditional formats are ignored.\n"
    "\n"
    "  --sheet NAME|N          draw the sheet of that name (in any case), or else the N-th\n"
    "                          sheet from the left, hidden or not; a workbook without it is\n"
    "                          refused with a list of its sheets\n"
    "  --transparent           cells without a fill are transparent (PNG only)\n"
    "  --cell-pixels-as-shown  each cell is as many pixels wide and high as a spreadsheet\n"
    "                          application shows it at 100 %, so the picture looks like the sheet\n"
    "  --verbose               say which sheet was drawn, and why that one\n"
    "\n"
    "Limits: at most 512 MB of the workbook's parts are read, the used range may hold at most\n"
    "16777216 cells, and the picture may be at most 16384 x 16384 pixels.\n"
    "\n"
    "Exit status with --to-picture: 0 drawn; 1 wrong usage (also a sheet the workbook does not\n"
    "have); 2 used range too large for a picture; 3 workbook unreadable, damaged or without a\n"
    "filled cell; 4 picture not written; 5 workbook refused as unsafe (a zip bomb, an XML bomb,\n"
    "or merged areas that overlap again and again).\n";

}  // namespace

// The synopsis comes first, then the picture-to-workbook help, then the --to-picture help. The
// newline that opens each help block leaves a blank line between the parts.
std::string HelpText() { return std::string(kSynopsis) + kToWorkbookHelp + kToPictureHelp; }

std::string WrongUsageText(const UsageError& error) {
  // Adding 1 to kToPictureHelp skips its leading newline, so its Usage line follows the error
  // sentence with no blank line. The picture-to-workbook direction gets only the three-line
  // synopsis.
  const char* usage = error.direction == Direction::kWorkbookToPicture ? kToPictureHelp + 1 : kSynopsis;
  // The error's message carries no program name, so the prefix adds it. Both usage texts end in a
  // newline, so the --help pointer starts a line of its own.
  return "tessarin-convert: " + error.message + "\n" + usage + "Try 'tessarin-convert --help' for the options.\n";
}
