// The import exceptions viewer KVIMVIEW: shows this workstation's import exceptions listing, then
// deletes the listing and the import options file so that the next import starts from nothing.
#pragma once

// The program: the listing WorkDir + "KVIMPT" + WSID + ".RPT" in the file viewer (view file
// ".TMP"), then the listing and the options file ".OPT" deleted; it then simply ends.
void ViewImportListingMain();
