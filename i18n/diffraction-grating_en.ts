<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CupsMessages</name>
    <message numerus="yes">
        <source>The printing service (CUPS) did not answer within %n seconds. It may be busy or stuck: wait a moment, or restart it, then print again.</source>
        <translation>
            <numerusform>The printing service (CUPS) did not answer within %n second. It may be busy or stuck: wait a moment, or restart it, then print again.</numerusform>
            <numerusform>The printing service (CUPS) did not answer within %n seconds. It may be busy or stuck: wait a moment, or restart it, then print again.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The printing service (CUPS) did not answer within %n seconds. It was being asked about the printer "%1"; it may be busy or stuck: wait a moment, or restart it, then print again.</source>
        <translation><numerusform>The printing service (CUPS) did not answer within %n second. It was being asked about the printer "%1"; it may be busy or stuck: wait a moment, or restart it, then print again.</numerusform><numerusform>The printing service (CUPS) did not answer within %n seconds. It was being asked about the printer "%1"; it may be busy or stuck: wait a moment, or restart it, then print again.</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>The printing service (CUPS) did not answer within %n seconds. A copy was being sent to "%1"; it may be busy or stuck: wait a moment, or restart it, then print again.</source>
        <translation><numerusform>The printing service (CUPS) did not answer within %n second. A copy was being sent to "%1"; it may be busy or stuck: wait a moment, or restart it, then print again.</numerusform><numerusform>The printing service (CUPS) did not answer within %n seconds. A copy was being sent to "%1"; it may be busy or stuck: wait a moment, or restart it, then print again.</numerusform></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message numerus="yes">
        <source>Stopped: %n of the %1 copies went to &quot;%2&quot;; the others were not sent.</source>
        <translation>
            <numerusform>Stopped: %n of the %1 copies went to &quot;%2&quot;; the others were not sent.</numerusform>
            <numerusform>Stopped: %n of the %1 copies went to &quot;%2&quot;; the others were not sent.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of the %1 copies went to &quot;%2&quot;.</source>
        <translation>
            <numerusform>%n of the %1 copies went to &quot;%2&quot;.</numerusform>
            <numerusform>%n of the %1 copies went to &quot;%2&quot;.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n copies went to &quot;%1&quot;.</source>
        <translation>
            <numerusform>%n copy went to &quot;%1&quot;.</numerusform>
            <numerusform>%n copies went to &quot;%1&quot;.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Printing to &quot;%1&quot;: %n of the %2 copies sent.</source>
        <translation>
            <numerusform>Printing to &quot;%1&quot;: %n of the %2 copies sent.</numerusform>
            <numerusform>Printing to &quot;%1&quot;: %n of the %2 copies sent.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of the %1 copies have been sent; the copies not yet sent will not be printed.</source>
        <translation>
            <numerusform>%n of the %1 copies has been sent; the copies not yet sent will not be printed.</numerusform>
            <numerusform>%n of the %1 copies have been sent; the copies not yet sent will not be printed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Send the %n job(s) anyway?</source>
        <translation>
            <numerusform>Send the job anyway?</numerusform>
            <numerusform>Send the %n jobs anyway?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n copies sent to %1</source>
        <translation>
            <numerusform>%n copy sent to %1</numerusform>
            <numerusform>%n copies sent to %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopping after the copy being sent: %n of the %1 copies sent to &quot;%2&quot;.</source>
        <translation>
            <numerusform>Stopping after the copy being sent: %n of the %1 copies sent to &quot;%2&quot;.</numerusform>
            <numerusform>Stopping after the copy being sent: %n of the %1 copies sent to &quot;%2&quot;.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GratingSummary</name>
    <message numerus="yes">
        <source>Its lines would come out %n printer dots wide, with neighbouring lines running together, about %1 lines per inch instead of %2.</source>
        <translation>
            <numerusform>Its lines would come out %n printer dot wide, with neighbouring lines running together, about %1 lines per inch instead of %2.</numerusform>
            <numerusform>Its lines would come out %n printer dots wide, with neighbouring lines running together, about %1 lines per inch instead of %2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Its lines would come out %n printer dots wide, unevenly spaced, %1 to %2 dots apart.</source>
        <translation>
            <numerusform>Its lines would come out %n printer dot wide, unevenly spaced, %1 to %2 dots apart.</numerusform>
            <numerusform>Its lines would come out %n printer dots wide, unevenly spaced, %1 to %2 dots apart.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Its lines would come out %n printer dots wide, %1 lines per inch.</source>
        <translation>
            <numerusform>Its lines would come out %n printer dot wide, %1 lines per inch.</numerusform>
            <numerusform>Its lines would come out %n printer dots wide, %1 lines per inch.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PreviewDialog</name>
    <message numerus="yes">
        <source>Zoom %1%: each printer dot is %n screen pixels wide.</source>
        <translation>
            <numerusform>Zoom %1%: each printer dot is %n screen pixel wide.</numerusform>
            <numerusform>Zoom %1%: each printer dot is %n screen pixels wide.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PrintCommand</name>
    <message numerus="yes">
        <source>%n of the %1 copies were finished before this; the others were not started.</source>
        <translation>
            <numerusform>%n of the %1 copies was finished before this; the others were not started.</numerusform>
            <numerusform>%n of the %1 copies were finished before this; the others were not started.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of the %1 copies went before this; the one being sent when CUPS stopped answering may still print, and the others were not sent.</source>
        <translation><numerusform>%n of the %1 copies went before this; the one being sent when CUPS stopped answering may still print, and the others were not sent.</numerusform><numerusform>%n of the %1 copies went before this; the one being sent when CUPS stopped answering may still print, and the others were not sent.</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>CUPS had taken %n of the %1 copies before this; it may have lost those it had not yet printed (lpstat -o lists the jobs it still holds once it runs again).</source>
        <translation><numerusform>CUPS had taken %n of the %1 copies before this; it may have lost those it had not yet printed (lpstat -o lists the jobs it still holds once it runs again).</numerusform><numerusform>CUPS had taken %n of the %1 copies before this; it may have lost those it had not yet printed (lpstat -o lists the jobs it still holds once it runs again).</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>CUPS had taken %n of the %1 copies before this and deletes a printer's jobs with it: only those already printed went.</source>
        <translation><numerusform>CUPS had taken %n of the %1 copies before this and deletes a printer's jobs with it: only those already printed went.</numerusform><numerusform>CUPS had taken %n of the %1 copies before this and deletes a printer's jobs with it: only those already printed went.</numerusform></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message numerus="yes">
        <source>Stopped: %n of %1 copies went to "%2".</source>
        <translation><numerusform>Stopped: %n of %1 copies went to "%2".</numerusform><numerusform>Stopped: %n of %1 copies went to "%2".</numerusform></translation>
    </message>
</context>
</TS>
