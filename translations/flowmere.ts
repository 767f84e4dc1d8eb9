<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>AnalysisDialogs</name>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Funding Need</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lowest bank balance:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needed to stay above zero:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needed to stay within the overdraft limit:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Goal Seek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The overdraft limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All months</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The whole income section</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A one-off capital receipt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the closing balance at or above:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Months:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By changing:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Receipt in:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Solve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply as a &amp;New Scenario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No change is needed: the balance stays at or above the floor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smallest change: %1. New lowest bank balance: %2 (now %3).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move each item by:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Calculate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bridge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Closing bank balance of:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: why the closing bank balance differs from the baseline&apos;s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scenarios at a Glance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The workbook has only one scenario.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Flowmere Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updates come from your system&apos;s package manager.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CAddItemDlg</name>
    <message>
        <source>Add Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Income</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Direct Cost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Expense</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capital &amp;Receipt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capital E&amp;xpense</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capital &amp;Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In&amp;vestment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Loan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I&amp;nsert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CAutoUpdate</name>
    <message>
        <source>Checking for Updates...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Newer Version Found: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you wish to download and install?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCompanyDlg</name>
    <message>
        <source>Add Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share (%)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDisplay_Options_dlg</name>
    <message>
        <source>Display Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Formatting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Brackets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Percentage Column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Figures are</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Inclusive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tax &amp;Inclusive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Exclusive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tax &amp;Exclusive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;ancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CEdit_Item</name>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adjustment ($)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OD Limit ($)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interest Rate (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OD Rate (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advance ($)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payments ($)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opening Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scenario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save &amp;&amp; Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;ave</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel/Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous Scenario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Scenario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy To Scenarios</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Prev Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Down (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete this item?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to lose any changes?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CExcel_Export_Dlg</name>
    <message>
        <source>Excel Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CFlowmereImporterDlg</name>
    <message>
        <source>Comma Separated Files (*.csv);;Text Files (*.txt);;All Files (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XML Files (*.xml);;All Files (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excel Workbooks (*.xlsx);;All Files (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comma Separated Files (*.csv);;Excel Workbooks (*.xlsx);;All Files (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Files (*.rtf);;All Files (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Files (*.txt);;Comma Separated Files (*.csv);;All Files (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flowmere Importer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Select File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tax Inclusive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tax Exclusive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ledgers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ignore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Show All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hide Zeros</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Matching</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;UnMatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save Matchings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Import File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More than one package reads this file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Package proposed from the file: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CFlowmereStdDoc</name>
    <message>
        <source> could not be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot make a new workbook.
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Unexpected file format (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save %1.
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No recovery copy of your work can be kept in the folder
%1
(%2).

Your changes are kept until you close the program; save them to a file. The program keeps trying to write the copy.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CFlowmereStdFrame</name>
    <message>
        <source>Cashflow Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A&amp;nalysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Funding Need...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show how much money the selected company needs to stay above zero and within its overdraft limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Goal Seek...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find the smallest change that keeps the bank balance at or above a floor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sensitivity...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show how much each item moves the lowest and the last bank balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bridge...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Explain, line by line, why the closing bank balance differs from the baseline&apos;s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scenarios &amp;at a Glance...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare the lowest balance, funding need and last balance of every scenario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Goal Seek changes the figures of one company: choose an ordinary scenario and company.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Goal Seek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensitivity moves the figures of one company: choose an ordinary scenario and company.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bridge explains a comparison: choose View &gt; Compare With... first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cashf&amp;low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ite&amp;m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Scenario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Scenario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Scenario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unhide Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to Unhide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merge Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export To Excel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excel Workbook (*.xlsx)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The spreadsheet was saved as
%1

No spreadsheet program on this computer could open it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Matchings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The import could not be posted; the forecast is unchanged.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CFlowmereStdView</name>
    <message>
        <source>Figures are not typed while comparing; stop comparing first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2: a percentage of income</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copied %1 × %2 cells</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baseline: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
The baseline has no figures for this month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Not in the baseline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Not in this workbook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Difference: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compared with %1 (%2): differences, this workbook less the baseline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot compare with %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CHideForDlg</name>
    <message>
        <source>Hide For</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scenarios</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Companies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Years</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CImportPreviewDlg</name>
    <message>
        <source>Import Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2, %3: the figures the import changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scenario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Figure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Posted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Difference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not posted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Why</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unmatched</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>item &apos;%1&apos; is no longer in the forecast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report net total %1; net to be posted %2; difference %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ignored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>item no longer in the forecast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other Income, which an import does not post</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bank adjustment in %1: %2 = bank ledgers %3, less income and costs posted %4, tax %5, investments and loans %6</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Flowmere Standard Files (*.cfs)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look for a newer version of the program and offer to install it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File ToolBar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For Help, press F1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hel&amp;p</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Scenario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graph Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graph Colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offset Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare With</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (Read-Only)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set the page margins of the document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not start print job.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 written to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Statement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a year&apos;s statement to export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statement written to %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMainView</name>
    <message>
        <source>Offset Year</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMergeItemDlg</name>
    <message>
        <source>Merge Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merge with</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMy_Preview</name>
    <message>
        <source>Print Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Next Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre&amp;v Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;One Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Two Page</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CNumberEdit</name>
    <message>
        <source>Enter a number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a number between %1 and %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPage_Setup_dlg</name>
    <message>
        <source>Page Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Margins (mm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter an integer.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPrint_Setup_dlg</name>
    <message>
        <source>Po&amp;rtrait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Landscape</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(no printer installed)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Si&amp;ze:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPrinting_Options_dlg</name>
    <message>
        <source>Printing Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scenarios</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Companies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Years</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cashflow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graphs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analysis pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scenarios at a glance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRegional_Settings_dlg</name>
    <message>
        <source>New Zealand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Australia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>United Kingdom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alberta, Northwest Territories, Nunavut, Yukon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>British Columbia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manitoba</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Brunswick, Newfoundland and Labrador</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nova Scotia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ontario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prince Edward Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quebec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saskatchewan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regional Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please Select Your Region</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Canada:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CScenarioDlg</name>
    <message>
        <source>Add Scenario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Scenario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scenario Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weighting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy From</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSplashWnd</name>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright © Flowmere Limited. All rights reserved.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CTax_Rate_dlg</name>
    <message>
        <source>Tax Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter no more than %1 characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter an integer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a number between %1 and %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CTax_Setup_Dlg</name>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rever&amp;t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sa&amp;ve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tax Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Companies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save &amp;&amp; Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel/Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Tax Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Period Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Period Start:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Period Length:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Delay:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do You Wish To Save Changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Tax Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are You Sure You Wish To Remove The Selected Tax Type?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Tax Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Tax Type</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUnhideDlg</name>
    <message>
        <source>Unhide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scenarios</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Companies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Years</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Unhide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CYearDlg</name>
    <message>
        <source>Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of Months</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prior Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy From</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Command</name>
    <message>
        <source>&amp;New	Ctrl+N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a new document
New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open...	Ctrl+O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open an existing document
Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save	Ctrl+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the active document
Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the active document with a new name
Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print...	Ctrl+P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the active document
Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Pre&amp;view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display full pages
Print Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;rint Setup...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the printer and printing options
Print Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export PDF...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the pages Print would print to a PDF file
Export PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Statement (CSV)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the statement shown to a file of comma-separated values
Export Statement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open this document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents
Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show/Hide File Toolbar
Show/Hide File Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;ont Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show/Hide Font Toolbar
Show/Hide Font Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cashflow Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show/Hide Cashflow Toolbar
Show/Hide Cashflow Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Item Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show/Hide Item Toolbar
Show/Hide Item Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle StatusBar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare &amp;With...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the statement as its differences from a baseline workbook
Compare With</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Com&amp;paring</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the statement itself again
Stop Comparing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display &amp;Options 	Alt+O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display Options
Change the current display options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export To E&amp;xcel 	Alt+X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excel Export
Export to Excel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Flowmere Standard...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display program information, version number and copyright
About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help Topics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List Help topics
Help Topics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display help for current task or command
Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display help for clicked on buttons, menus and windows
Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font
Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font Size
Font Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom
Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tax Setup 	Alt+T</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setup Tax
Setup Tax</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import 	Alt+I</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import
Import data file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add &amp;Scenario 	Alt+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Scenario
Add a Scenario to the Cashflow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Scenario 	Alt+Shift+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Scenario
Edit the currently selected Scenario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Scenario 	Ctrl+Alt+Shift+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Scenario
Remove the current Scenario from the Cashflow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add &amp;Company 	Alt+C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Company
Add a Company to the Cashflow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Company 	Alt+Shift+C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Company
Edit the currently selected Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Company 	Ctrl+Alt+Shift+C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Company
Remove the current Company from the Cashflow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add &amp;Year 	Alt+Y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Year
Add a Year to the Cashflow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Year 	Alt+Shift+Y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Year
Edit the currently selected Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Year 	Ctrl+Alt+Shift+Y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Year
Remove the currently selected Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit Item 	Alt+E</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Item
Edit an item in the Cashflow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add Item 	Alt+A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Item
Add an item to the Cashflow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Merge Item 	Alt+M</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merge Item
Merge an item in the Cashflow with another</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete Item  	Alt+D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Item
Delete an item in the Cashflow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hide Item 	Alt+H</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Item
Hide the selected item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Unhide Item 	Alt+U</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unhide Item
Unhide a hidden item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo	Ctrl+Z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo the last change
Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo	Ctrl+Shift+Z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo the change undone last
Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy Figures	Ctrl+C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the selected figures as a block of cells
Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste Figures	Ctrl+V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste a block of figures from the selected cell on
Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear Figures	Del</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear the selected figures
Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill &amp;Right	Ctrl+R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the first month of the selection to its other months
Fill Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill &amp;Down	Ctrl+D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the first line of the selection to its other lines
Fill Down</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditDialogs</name>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter an integer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter an integer between %1 and %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FontToolBar</name>
    <message>
        <source>Font Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Flowmere Standard Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user&apos;s guide is missing from this build.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LockKeyPanes</name>
    <message>
        <source>CAP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NUM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Month</name>
    <message>
        <source>January</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>February</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>March</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>April</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>May</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>June</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>July</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>August</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>September</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>October</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>November</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>December</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MonthAbbreviation</name>
    <message>
        <source>Jan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>May</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jun</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jul</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aug</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sep</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oct</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nov</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dec</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>View</name>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lowest bank balance %1; each item %2 %3 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensitivity: %1 / %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 more item moves the balance less.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 more items move the balance less.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scenario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weighting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lowest Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needed Above Zero</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needed Within Limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Closing Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weighted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scenarios at a Glance: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bridge: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, closing bank balance of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to print: neither a statement nor a Graphs page was chosen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (Wt = %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graphs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Modified: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
