// The "Report" dialog (141) opened by the Tools page's "Full XML Export".
#pragma once

#define IDD_REPORT 141
#define IDC_REPORT_TEXT 1090
#define IDC_REPORT_XML_EXPORT 1092
