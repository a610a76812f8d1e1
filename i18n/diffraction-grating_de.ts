<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="de_DE">
<context>
    <name>LaserCheckPanel</name>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Violet</source>
        <translation>Violett</translation>
    </message>
    <message>
        <source>%1 LPI</source>
        <translation>%1 LPI</translation>
    </message>
    <message>
        <source>Laser check</source>
        <translation>Laserprobe</translation>
    </message>
    <message>
        <source>&amp;Grating:</source>
        <translation>Gi&amp;tter:</translation>
    </message>
    <message>
        <source>%1 (%2 nm)</source>
        <translation>%1 (%2 nm)</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Andere</translation>
    </message>
    <message>
        <source> nm</source>
        <translation> nm</translation>
    </message>
    <message>
        <source>Wavelength</source>
        <translation>Wellenlänge</translation>
    </message>
    <message>
        <source> m</source>
        <translation> m</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>not measured</source>
        <translation>nicht gemessen</translation>
    </message>
    <message>
        <source>Period:</source>
        <translation>Gitterperiode:</translation>
    </message>
    <message>
        <source>&amp;Laser:</source>
        <translation>&amp;Laser:</translation>
    </message>
    <message>
        <source>&amp;Wall at:</source>
        <translation>&amp;Wand in:</translation>
    </message>
    <message>
        <source>Spots from the middle:</source>
        <translation>Punkte von der Mitte:</translation>
    </message>
    <message>
        <source>First order &amp;measured at:</source>
        <translation>Erste Ordnung ge&amp;messen bei:</translation>
    </message>
    <message>
        <source>no grating on this sheet</source>
        <translation>kein Gitter auf diesem Blatt</translation>
    </message>
    <message>
        <source>%1 µm, %2 lines/mm</source>
        <translation>%1 µm, %2 Linien/mm</translation>
    </message>
    <message>
        <source>With %1 nm light, a period of %2 µm; with this grating, light of %3 nm.</source>
        <translation>Bei Licht von %1 nm eine Gitterperiode von %2 µm; mit diesem Gitter Licht von %3 nm.</translation>
    </message>
    <message>
        <source>Measure the first-order spot from the middle spot to see the period and the wavelength it implies.</source>
        <translation>Messen Sie den Abstand des Punkts erster Ordnung vom mittleren Punkt, um die Gitterperiode und die Wellenlänge zu sehen, die er ergibt.</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>100 mm &amp;ruler measured:</source>
        <translation>&amp;Ist-Länge des 100-mm-Lineals:</translation>
    </message>
    <message>
        <source>What the test sheet&apos;s 100 mm ruler measures on this printer&apos;s print: the period and the laser figures then use this printer&apos;s own scale. The dots printed stay the same.</source>
        <translation>Was das 100-mm-Lineal des Testbogens im Druck dieses Druckers misst: Gitterperiode und Laserwerte verwenden dann den eigenen Maßstab dieses Druckers. Die gedruckten Punkte bleiben dieselben.</translation>
    </message>
</context>
<context>
    <name>LaserFigures</name>
    <message>
        <source>red pointer at 3 m: first order %1 mm</source>
        <translation>roter Laserpointer in 3 m: erste Ordnung %1 mm</translation>
    </message>
    <message>
        <source>red pointer: no first order</source>
        <translation>roter Laserpointer: keine erste Ordnung</translation>
    </message>
    <message>
        <source>First order: none, the lines are too close for it</source>
        <translation>Erste Ordnung: keine, die Linien stehen dafür zu dicht</translation>
    </message>
    <message>
        <source>Second order: none, the lines are too close for it</source>
        <translation>Zweite Ordnung: keine, die Linien stehen dafür zu dicht</translation>
    </message>
    <message>
        <source>Third order: none, the lines are too close for it</source>
        <translation>Dritte Ordnung: keine, die Linien stehen dafür zu dicht</translation>
    </message>
    <message>
        <source>Order %1: none, the lines are too close for it</source>
        <translation>Ordnung %1: keine, die Linien stehen dafür zu dicht</translation>
    </message>
    <message>
        <source>First order: %1 mm</source>
        <translation>Erste Ordnung: %1 mm</translation>
    </message>
    <message>
        <source>Second order: %1 mm</source>
        <translation>Zweite Ordnung: %1 mm</translation>
    </message>
    <message>
        <source>Third order: %1 mm</source>
        <translation>Dritte Ordnung: %1 mm</translation>
    </message>
    <message>
        <source>Order %1: %2 mm</source>
        <translation>Ordnung %1: %2 mm</translation>
    </message>
    <message>
        <source>measured scale %1</source>
        <translation>gemessener Maßstab %1</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <location filename="../app/application.cpp" line="31" />
        <source>Diffraction Grating Printer</source>
        <translation>Beugungsgitter-Drucker</translation>
    </message>
    <message>
        <location filename="../app/application.cpp" line="38" />
        <source>Prints diffraction gratings: pages of evenly spaced vertical lines, one printer dot wide, at 100, 150 or 200 lines per inch.</source>
        <translation>Druckt Beugungsgitter: Seiten mit gleichmäßig verteilten senkrechten Linien, einen Druckerpunkt breit, mit 100, 150 oder 200 Linien pro Zoll.</translation>
    </message>
    <message>
        <location filename="../app/application.cpp" line="45" />
        <source>%1 takes no arguments; try --help.</source>
        <translation>%1 nimmt keine Argumente an; siehe --help.</translation>
    </message>
    <message>
        <location filename="../app/application.cpp" line="68" />
        <source>An unexpected error occurred.</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>%1 (default)</source>
        <translation>%1 (Standard)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Standard output could not be written: %1.</source>
        <translation>Die Standardausgabe konnte nicht geschrieben werden: %1.</translation>
    </message>
    <message>
        <source>Try '%1 --help'.</source>
        <translation>„%1 --help“ liefert weitere Informationen.</translation>
    </message>
    <message>
        <source>Unknown option '%1'.</source>
        <translation>Unbekannte Option „%1“.</translation>
    </message>
    <message>
        <source>The option '%1' takes no value.</source>
        <translation>Die Option „%1“ nimmt keinen Wert.</translation>
    </message>
    <message>
        <source>The option '%1' needs a value.</source>
        <translation>Die Option „%1“ braucht einen Wert.</translation>
    </message>
    <message>
        <source>The option '%1' needs a value that is not empty.</source>
        <translation>Die Option „%1“ braucht einen Wert, der nicht leer ist.</translation>
    </message>
    <message>
        <source>The option '%1' is given twice, with different values.</source>
        <translation>Die Option „%1“ ist zweimal angegeben, mit verschiedenen Werten.</translation>
    </message>
    <message>
        <source>Unexpected argument '%1'.</source>
        <translation>Unerwartetes Argument „%1“.</translation>
    </message>
    <message>
        <source>Did you mean '%1'?</source>
        <translation>Meinten Sie „%1“?</translation>
    </message>
    <message>
        <source>Print, as the window's Print button does.</source>
        <translation>Drucken, wie es die Schaltfläche „Gitter drucken“ im Fenster tut.</translation>
    </message>
    <message>
        <source>List the printers with their resolutions, the default one marked.</source>
        <translation>Die Drucker mit ihren Auflösungen auflisten, den Standarddrucker gekennzeichnet.</translation>
    </message>
    <message>
        <source>Lines per inch: 100 (the default), 150 or 200.</source>
        <translation>Linien pro Zoll: 100 (Standard), 150 oder 200.</translation>
    </message>
    <message>
        <source>The printer's resolution in dots per inch (600 unless given).</source>
        <translation>Die Auflösung des Druckers in Punkten pro Zoll (ohne Angabe 600).</translation>
    </message>
    <message>
        <source>Copies, from 1 to 99, each a print job of its own (1 unless given).</source>
        <translation>Kopien, von 1 bis 99, jede ein eigener Druckauftrag (ohne Angabe 1).</translation>
    </message>
    <message>
        <source>Landscape paper instead of portrait.</source>
        <translation>Querformat statt Hochformat.</translation>
    </message>
    <message>
        <source>The paper: letter (the default) or a4.</source>
        <translation>Das Papier: letter (Standard) oder a4.</translation>
    </message>
    <message>
        <source>Print the test sheet: the three gratings side by side, and two rulers.</source>
        <translation>Den Testbogen drucken: die drei Gitter nebeneinander und zwei Lineale.</translation>
    </message>
    <message>
        <source>The printer (a CUPS queue); CUPS's default unless given.</source>
        <translation>Der Drucker (eine CUPS-Warteschlange); ohne Angabe der Standarddrucker von CUPS.</translation>
    </message>
    <message>
        <source>Write a PDF file of exactly that name instead of printing, one page a copy; - writes it to standard output.</source>
        <translation>Eine PDF-Datei genau dieses Namens schreiben statt zu drucken, eine Seite je Kopie; - schreibt sie in die Standardausgabe.</translation>
    </message>
    <message>
        <source>Print even where the printer says it prints at another resolution.</source>
        <translation>Auch dann drucken, wenn der Drucker angibt, mit einer anderen Auflösung zu drucken.</translation>
    </message>
    <message>
        <source>Show the options and exit.</source>
        <translation>Die Optionen zeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Die Version zeigen und beenden.</translation>
    </message>
    <message>
        <source>Usage: %1 --print [OPTION]...</source>
        <translation>Aufruf: %1 --print [OPTION]...</translation>
    </message>
    <message>
        <source>   or: %1 --list-printers</source>
        <translation>  oder: %1 --list-printers</translation>
    </message>
    <message>
        <source>Prints diffraction gratings: pages of evenly spaced vertical lines, one printer dot wide, at 100, 150 or 200 lines per inch. Without options it opens its window.</source>
        <translation>Druckt Beugungsgitter: Seiten mit gleichmäßig verteilten senkrechten Linien, einen Druckerpunkt breit, mit 100, 150 oder 200 Linien pro Zoll. Ohne Optionen öffnet es sein Fenster.</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>Exit status: 0 done, 1 failed, 2 a usage error, 128 + N stopped by signal N (130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP).</source>
        <translation>Rückgabewert: 0 erledigt, 1 fehlgeschlagen, 2 ein Aufruffehler, 128 + N durch Signal N angehalten (130 bei SIGINT, 143 bei SIGTERM, 129 bei SIGHUP).</translation>
    </message>
    <message>
        <source>No printer is installed; --output writes a PDF file instead.</source>
        <translation>Es ist kein Drucker eingerichtet; --output schreibt stattdessen eine PDF-Datei.</translation>
    </message>
    <message>
        <source>--dpi %1 prints exactly %2 lines per inch on it; --anyway prints at %3 DPI all the same.</source>
        <translation>Mit --dpi %1 druckt er genau %2 Linien pro Zoll; mit --anyway wird trotzdem mit %3 DPI gedruckt.</translation>
    </message>
    <message>
        <source>None of its resolutions gives exactly %1 lines per inch; --anyway prints at %2 DPI all the same.</source>
        <translation>Keine seiner Auflösungen ergibt genau %1 Linien pro Zoll; mit --anyway wird trotzdem mit %2 DPI gedruckt.</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
    <message>
        <source>--print and --list-printers do not go together.</source>
        <translation>--print und --list-printers schließen einander aus.</translation>
    </message>
    <message>
        <source>%1 does not go with --list-printers.</source>
        <translation>%1 passt nicht zu --list-printers.</translation>
    </message>
    <message>
        <source>%1 goes with --print.</source>
        <translation>%1 gehört zu --print.</translation>
    </message>
    <message>
        <source>Give --print or --list-printers.</source>
        <translation>Geben Sie --print oder --list-printers an.</translation>
    </message>
    <message>
        <source>--printer and --output do not go together.</source>
        <translation>--printer und --output schließen einander aus.</translation>
    </message>
    <message>
        <source>--lpi does not go with --test-sheet, which prints all three gratings.</source>
        <translation>--lpi passt nicht zu --test-sheet, das alle drei Gitter druckt.</translation>
    </message>
    <message>
        <source>--lpi is 100, 150 or 200, not "%1".</source>
        <translation>--lpi ist 100, 150 oder 200, nicht „%1“.</translation>
    </message>
    <message>
        <source>--dpi is a whole number from 0 to %1, in decimal digits, not "%2".</source>
        <translation>--dpi ist eine ganze Zahl von 0 bis %1, in Dezimalziffern, nicht „%2“.</translation>
    </message>
    <message>
        <source>--copies is a whole number from 1 to %1, in decimal digits, not "%2".</source>
        <translation>--copies ist eine ganze Zahl von 1 bis %1, in Dezimalziffern, nicht „%2“.</translation>
    </message>
    <message>
        <source>--paper is letter or a4, not "%1".</source>
        <translation>--paper ist letter oder a4, nicht „%1“.</translation>
    </message>
    <message>
        <source>A printer resolution of %1 DPI is too low for the test sheet: even its grating of 100 lines per inch needs at least %2 DPI.</source>
        <translation>Eine Druckerauflösung von %1 DPI ist zu gering für den Testbogen: Schon sein Gitter mit 100 Linien pro Zoll braucht mindestens %2 DPI.</translation>
    </message>
    <message>
        <source>--output names the folder "%1"; give the name of a file.</source>
        <translation>--output nennt den Ordner „%1“; geben Sie den Namen einer Datei an.</translation>
    </message>
    <message>
        <source>No default printer is set: name one with --printer (diffraction-grating --list-printers lists them).</source>
        <translation>Es ist kein Standarddrucker festgelegt: Nennen Sie einen mit --printer (diffraction-grating --list-printers listet sie auf).</translation>
    </message>
    <message>
        <source>Stopped: the PDF file "%1" was not written.</source>
        <translation>Angehalten: Die PDF-Datei „%1“ wurde nicht geschrieben.</translation>
    </message>
    <message>
        <source>Stopped: the PDF file "%1" was written whole.</source>
        <translation>Angehalten: Die PDF-Datei „%1“ wurde vollständig geschrieben.</translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %n of %1 copies went to "%2".</source>
        <translation><numerusform>Angehalten: %n von %1 Kopien ging an „%2“.</numerusform><numerusform>Angehalten: %n von %1 Kopien gingen an „%2“.</numerusform></translation>
    </message>
    <message>
        <source>Lines per inch: 100 (the default), 150, 200 or any whole number whose lines stand at least two printer dots apart.</source>
        <translation>Linien pro Zoll: 100 (Standard), 150, 200 oder jede ganze Zahl, deren Linien mindestens zwei Druckerpunkte auseinander stehen.</translation>
    </message>
    <message>
        <source>Lines per millimetre instead, such as 11.8: the nearest whole step of printer dots.</source>
        <translation>Stattdessen Linien pro Millimeter, etwa 11.8: der nächste ganze Schritt in Druckerpunkten.</translation>
    </message>
    <message>
        <source>Print the test sheet: the three gratings side by side, the finer ones the resolution rules below them, and two rulers.</source>
        <translation>Den Testbogen drucken: die drei Gitter nebeneinander, darunter die feineren, die die Auflösung druckt, und zwei Lineale.</translation>
    </message>
    <message>
        <source>--lines-per-mm does not go with --test-sheet, which prints all its gratings.</source>
        <translation>--lines-per-mm passt nicht zu --test-sheet, das alle seine Gitter druckt.</translation>
    </message>
    <message>
        <source>--lpi and --lines-per-mm do not go together.</source>
        <translation>--lpi und --lines-per-mm schließen einander aus.</translation>
    </message>
    <message>
        <source>--lpi is a whole number of lines per inch, such as 100, 150 or 200, not &quot;%1&quot;.</source>
        <translation>--lpi ist eine ganze Zahl von Linien pro Zoll wie 100, 150 oder 200, nicht „%1“.</translation>
    </message>
    <message>
        <source>--lines-per-mm is a number of lines per millimetre above 0, such as 3.94 or 11.8, not &quot;%1&quot;.</source>
        <translation>--lines-per-mm ist eine Zahl von Linien pro Millimeter über 0 wie 3,94 oder 11,8, nicht „%1“.</translation>
    </message>
    <message>
        <source>%1 lines per millimetre is too fine for %2 DPI: its lines would stand less than two printer dots apart. The finest grating at %2 DPI is %3 lines per millimetre, every 2 dots.</source>
        <translation>%1 Linien pro Millimeter sind zu fein für %2 DPI: Die Linien stünden weniger als zwei Druckerpunkte auseinander. Das feinste Gitter bei %2 DPI hat %3 Linien pro Millimeter, alle 2 Punkte.</translation>
    </message>
    <message>
        <source>%1 lines per millimetre is too coarse to rule on whole steps at %2 DPI; give --lpi instead.</source>
        <translation>%1 Linien pro Millimeter sind zu grob für ganze Schritte bei %2 DPI; geben Sie stattdessen --lpi an.</translation>
    </message>
    <message>
        <source>%1 DPI, %2 lines/mm asked: lines every %3 dots, %4 lines/mm (%5 lines per inch).</source>
        <translation>%1 DPI, %2 Linien/mm verlangt: Linien alle %3 Punkte, %4 Linien/mm (%5 Linien pro Zoll).</translation>
    </message>
</context>
<context>
    <name>ValidatingEdit</name>
    <message>
        <location filename="../controls/validating_edit.cpp" line="268" />
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <location filename="../controls/validating_edit.cpp" line="268" />
        <source>Clipboard is Empty</source>
        <translation>Die Zwischenablage ist leer</translation>
    </message>
    <message>
        <location filename="../controls/validating_edit.cpp" line="479" />
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <location filename="../controls/validating_edit.cpp" line="480" />
        <source>&amp;Redo</source>
        <translation>Wieder&amp;herstellen</translation>
    </message>
    <message>
        <location filename="../controls/validating_edit.cpp" line="482" />
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <location filename="../controls/validating_edit.cpp" line="483" />
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <location filename="../controls/validating_edit.cpp" line="484" />
        <source>&amp;Paste</source>
        <translation>Einf&amp;ügen</translation>
    </message>
    <message>
        <location filename="../controls/validating_edit.cpp" line="486" />
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <location filename="../controls/validating_edit.cpp" line="488" />
        <source>Select &amp;All</source>
        <translation>Alles aus&amp;wählen</translation>
    </message>
</context>
<context>
    <name>CupsMessages</name>
    <message>
        <location filename="../grating/cups_messages.cpp" line="76" />
        <source>The printing service (CUPS) cannot be reached. Check that it is running, then print again.</source>
        <translation>Der Druckdienst (CUPS) ist nicht erreichbar. Prüfen Sie, ob er läuft, und drucken Sie dann erneut.</translation>
    </message>
    <message numerus="yes">
        <location filename="../grating/cups_messages.cpp" line="79" />
        <source>The printing service (CUPS) did not answer within %n seconds. It may be busy or stuck: wait a moment, or restart it, then print again.</source>
        <translation><numerusform>Der Druckdienst (CUPS) hat nicht innerhalb von %n Sekunde geantwortet. Er ist vielleicht beschäftigt oder hängt: Warten Sie einen Moment oder starten Sie ihn neu und drucken Sie dann erneut.</numerusform><numerusform>Der Druckdienst (CUPS) hat nicht innerhalb von %n Sekunden geantwortet. Er ist vielleicht beschäftigt oder hängt: Warten Sie einen Moment oder starten Sie ihn neu und drucken Sie dann erneut.</numerusform></translation>
    </message>
    <message>
        <location filename="../grating/cups_messages.cpp" line="83" />
        <source>The printer "%1" no longer exists. Choose another printer in printer setup.</source>
        <translation>Den Drucker „%1“ gibt es nicht mehr. Wählen Sie in der Druckereinrichtung einen anderen Drucker.</translation>
    </message>
    <message>
        <location filename="../grating/cups_messages.cpp" line="86" />
        <source>The printer "%1" is not accepting jobs at the moment. Ask its administrator to let it accept jobs again, or choose another printer in printer setup.</source>
        <translation>Der Drucker „%1“ nimmt zurzeit keine Aufträge an. Bitten Sie seinen Administrator, ihn wieder Aufträge annehmen zu lassen, oder wählen Sie in der Druckereinrichtung einen anderen Drucker.</translation>
    </message>
    <message>
        <location filename="../grating/cups_messages.cpp" line="90" />
        <source>The printing service could not keep the job for "%1": there is no room left in its spool folder. Free some disk space on the computer that runs it, then print again.</source>
        <translation>Der Druckdienst konnte den Auftrag für „%1“ nicht speichern: In seinem Warteschlangenordner ist kein Platz mehr. Geben Sie auf dem Rechner, auf dem er läuft, Speicherplatz frei und drucken Sie dann erneut.</translation>
    </message>
    <message>
        <location filename="../grating/cups_messages.cpp" line="94" />
        <source>The printing service does not let you print to "%1". Ask its administrator for permission, or choose another printer in printer setup.</source>
        <translation>Der Druckdienst erlaubt Ihnen nicht, auf „%1“ zu drucken. Bitten Sie seinen Administrator um die Berechtigung oder wählen Sie in der Druckereinrichtung einen anderen Drucker.</translation>
    </message>
    <message>
        <location filename="../grating/cups_messages.cpp" line="101" />
        <source>The printing service did not take the job for "%1" and gave no reason. Print again, or choose another printer in printer setup.</source>
        <translation>Der Druckdienst hat den Auftrag für „%1“ ohne Angabe von Gründen nicht angenommen. Drucken Sie erneut oder wählen Sie in der Druckereinrichtung einen anderen Drucker.</translation>
    </message>
    <message>
        <location filename="../grating/cups_messages.cpp" line="104" />
        <source>The printing service did not take the job for "%1": %2</source>
        <translation>Der Druckdienst hat den Auftrag für „%1“ nicht angenommen: %2</translation>
    </message>
    <message>
        <source>The printer "%1" no longer exists.</source>
        <translation>Den Drucker „%1“ gibt es nicht mehr.</translation>
    </message>
    <message>
        <source>There is no printer "%1". diffraction-grating --list-printers lists the printers there are.</source>
        <translation>Es gibt keinen Drucker „%1“. diffraction-grating --list-printers listet die vorhandenen Drucker auf.</translation>
    </message>
    <message>
        <source>The printer "%1" is not accepting jobs at the moment (cupsaccept lets it accept them again).</source>
        <translation>Der Drucker „%1“ nimmt zurzeit keine Aufträge an (cupsaccept lässt ihn wieder Aufträge annehmen).</translation>
    </message>
    <message>
        <source>The printing service does not let you print to "%1".</source>
        <translation>Der Druckdienst lässt Sie nicht auf „%1“ drucken.</translation>
    </message>
    <message>
        <source>The printing service did not take the job for "%1" and gave no reason.</source>
        <translation>Der Druckdienst hat den Auftrag für „%1“ nicht angenommen und keinen Grund genannt.</translation>
    </message>
    <message numerus="yes">
        <source>The printing service (CUPS) did not answer within %n seconds. It was being asked about the printer "%1"; it may be busy or stuck: wait a moment, or restart it, then print again.</source>
        <translation><numerusform>Der Druckdienst (CUPS) hat nicht innerhalb von %n Sekunde geantwortet. Er wurde nach dem Drucker „%1“ gefragt; er ist vielleicht beschäftigt oder hängt: Warten Sie einen Moment oder starten Sie ihn neu und drucken Sie dann erneut.</numerusform><numerusform>Der Druckdienst (CUPS) hat nicht innerhalb von %n Sekunden geantwortet. Er wurde nach dem Drucker „%1“ gefragt; er ist vielleicht beschäftigt oder hängt: Warten Sie einen Moment oder starten Sie ihn neu und drucken Sie dann erneut.</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>The printing service (CUPS) did not answer within %n seconds. A copy was being sent to "%1"; it may be busy or stuck: wait a moment, or restart it, then print again.</source>
        <translation><numerusform>Der Druckdienst (CUPS) hat nicht innerhalb von %n Sekunde geantwortet. Eine Kopie ging gerade an „%1“; er ist vielleicht beschäftigt oder hängt: Warten Sie einen Moment oder starten Sie ihn neu und drucken Sie dann erneut.</numerusform><numerusform>Der Druckdienst (CUPS) hat nicht innerhalb von %n Sekunden geantwortet. Eine Kopie ging gerade an „%1“; er ist vielleicht beschäftigt oder hängt: Warten Sie einen Moment oder starten Sie ihn neu und drucken Sie dann erneut.</numerusform></translation>
    </message>
</context>
<context>
    <name>CupsPrinterService</name>
    <message>
        <source>Printing was stopped.</source>
        <translation>Das Drucken wurde angehalten.</translation>
    </message>
    <message>
        <source>No default printer is set.</source>
        <translation>Es ist kein Standarddrucker festgelegt.</translation>
    </message>
    <message>
        <location filename="../grating/cups_printer_service.cpp" line="46" />
        <source>The print job could not be started: Qt's PDF writer refused it.</source>
        <translation>Der Druckauftrag konnte nicht begonnen werden: Der PDF-Erzeuger von Qt hat ihn abgelehnt.</translation>
    </message>
    <message>
        <location filename="../grating/cups_printer_service.cpp" line="50" />
        <source>The print job could not be made: a new page was refused.</source>
        <translation>Der Druckauftrag konnte nicht erstellt werden: Eine neue Seite wurde abgelehnt.</translation>
    </message>
    <message>
        <location filename="../grating/cups_printer_service.cpp" line="54" />
        <source>The print job could not be finished.</source>
        <translation>Der Druckauftrag konnte nicht abgeschlossen werden.</translation>
    </message>
    <message>
        <location filename="../grating/cups_printer_service.cpp" line="58" />
        <source>The print job came out incomplete and was not sent.</source>
        <translation>Der Druckauftrag war unvollständig und wurde nicht gesendet.</translation>
    </message>
    <message>
        <location filename="../grating/cups_printer_service.cpp" line="131" />
        <source>No printer is installed. Install a printer, or choose to print to a PDF file in printer setup.</source>
        <translation>Es ist kein Drucker eingerichtet. Richten Sie einen Drucker ein oder wählen Sie in der Druckereinrichtung den Druck in eine PDF-Datei.</translation>
    </message>
    <message>
        <location filename="../grating/cups_printer_service.cpp" line="143" />
        <source>Cannot print at %1 DPI.</source>
        <translation>Mit %1 DPI kann nicht gedruckt werden.</translation>
    </message>
    <message>
        <location filename="../grating/cups_printer_service.cpp" line="220" />
        <source>The PDF file "%1" could not be written: there is not enough room in the folder "%2" (%3 KB are needed). Free some space there, or choose another folder in printer setup.</source>
        <translation>Die PDF-Datei „%1“ konnte nicht geschrieben werden: Im Ordner „%2“ ist nicht genug Platz (%3 KB werden gebraucht). Geben Sie dort Platz frei oder wählen Sie in der Druckereinrichtung einen anderen Ordner.</translation>
    </message>
    <message>
        <location filename="../grating/cups_printer_service.cpp" line="226" />
        <source>The PDF file "%1" could not be written (%2). Check that the folder "%3" exists and that you may write there, or choose another file in printer setup.</source>
        <translation>Die PDF-Datei „%1“ konnte nicht geschrieben werden (%2). Prüfen Sie, ob der Ordner „%3“ existiert und Sie dort schreiben dürfen, oder wählen Sie in der Druckereinrichtung eine andere Datei.</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; has no A4 paper: nothing was printed. Choose US Letter in printer setup, or another printer.</source>
        <translation>Der Drucker „%1“ hat kein A4-Papier: Es wurde nichts gedruckt. Wählen Sie in der Druckereinrichtung US-Letter oder einen anderen Drucker.</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; has no US Letter paper: nothing was printed. Choose A4 in printer setup, or another printer.</source>
        <translation>Der Drucker „%1“ hat kein US-Letter-Papier: Es wurde nichts gedruckt. Wählen Sie in der Druckereinrichtung A4 oder einen anderen Drucker.</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; is paused: the job will wait until it is resumed.</source>
        <translation>Der Drucker „%1“ ist angehalten: Der Auftrag wartet, bis er fortgesetzt wird.</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; is stopped: the job will wait until it is started again.</source>
        <translation>Der Drucker „%1“ ist gestoppt: Der Auftrag wartet, bis er wieder gestartet wird.</translation>
    </message>
    <message>
        <source>standard output</source>
        <translation>die Standardausgabe</translation>
    </message>
    <message>
        <source>The PDF document could not be written to %1 (%2).</source>
        <translation>Das PDF-Dokument konnte nicht in %1 geschrieben werden (%2).</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>The PDF file "%1" could not be written: it would be larger than the size limit for files (%2 KB are needed; see ulimit -f).</source>
        <translation>Die PDF-Datei „%1“ konnte nicht geschrieben werden: Sie wäre größer als die Größengrenze für Dateien (%2 KB werden gebraucht; siehe ulimit -f).</translation>
    </message>
    <message>
        <source>The PDF file "%1" could not be written: there is not enough room in the folder "%2" (%3 KB are needed).</source>
        <translation>Die PDF-Datei „%1“ konnte nicht geschrieben werden: Im Ordner „%2“ ist nicht genug Platz (%3 KB werden gebraucht).</translation>
    </message>
    <message>
        <source>The PDF file "%1" could not be written (%2).</source>
        <translation>Die PDF-Datei „%1“ konnte nicht geschrieben werden (%2).</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../resources/main_window.ui" line="14" />
        <source>Create Diffraction Grating</source>
        <translation>Beugungsgitter erstellen</translation>
    </message>
    <message>
        <location filename="../resources/main_window.ui" line="42" />
        <source>&amp;Grating Resolution</source>
        <translation>&amp;Gitterauflösung</translation>
    </message>
    <message>
        <location filename="../resources/main_window.ui" line="65" />
        <source>P&amp;rinter Resolution</source>
        <translation>D&amp;ruckerauflösung</translation>
    </message>
    <message>
        <location filename="../resources/main_window.ui" line="84" />
        <source>'A' Size Only  (8.5&quot;x11.0&quot;)</source>
        <translation>US-Letter (8,5 × 11 Zoll)</translation>
    </message>
    <message>
        <location filename="../resources/main_window.ui" line="103" />
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <location filename="../resources/main_window.ui" line="126" />
        <source>&amp;Copies</source>
        <translation>&amp;Kopien</translation>
    </message>
    <message>
        <location filename="../resources/main_window.ui" line="139" />
        <source>100 LPI </source>
        <translation>100 LPI </translation>
    </message>
    <message>
        <location filename="../resources/main_window.ui" line="155" />
        <source>200 LPI </source>
        <translation>200 LPI </translation>
    </message>
    <message>
        <location filename="../resources/main_window.ui" line="175" />
        <location filename="../resources/main_window.ui" line="189" />
        <source>Printer Setup</source>
        <translation>Druckereinrichtung</translation>
    </message>
    <message>
        <location filename="../resources/main_window.ui" line="203" />
        <location filename="../resources/main_window.ui" line="217" />
        <source>Print Grating</source>
        <translation>Gitter drucken</translation>
    </message>
    <message>
        <location filename="../resources/main_window.ui" line="231" />
        <location filename="../resources/main_window.ui" line="245" />
        <source>Preview Grating</source>
        <translation>Gittervorschau</translation>
    </message>
    <message>
        <location filename="../resources/main_window.ui" line="259" />
        <location filename="../resources/main_window.ui" line="273" />
        <source>Exit Program</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <location filename="../resources/main_window.ui" line="287" />
        <location filename="../resources/main_window.ui" line="304" />
        <source>Tamsorin Systems</source>
        <translation>Tamsorin Systems</translation>
    </message>
    <message>
        <location filename="../resources/main_window.ui" line="328" />
        <source>Printer resolution in DPI</source>
        <translation>Druckerauflösung in DPI</translation>
    </message>
    <message>
        <location filename="../resources/main_window.ui" line="331" />
        <source>Your printer's resolution in dots per inch: a whole number of up to five digits, for example 600. The grating's lines are spaced for it.</source>
        <translation>Die Auflösung Ihres Druckers in Punkten pro Zoll: eine ganze Zahl mit bis zu fünf Ziffern, zum Beispiel 600. Die Linien des Gitters werden dafür verteilt.</translation>
    </message>
    <message>
        <location filename="../resources/main_window.ui" line="385" />
        <source>150 LPI </source>
        <translation>150 LPI </translation>
    </message>
    <message>
        <location filename="../resources/main_window.ui" line="390" />
        <source>Copies</source>
        <translation>Kopien</translation>
    </message>
    <message>
        <location filename="../resources/main_window.ui" line="393" />
        <source>How many copies to print, 1 to 20; each copy is a print job of its own.</source>
        <translation>Wie viele Kopien gedruckt werden, 1 bis 20; jede Kopie ist ein eigener Druckauftrag.</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="125" />
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="196" />
        <source>The printer resolution is empty. Type the resolution of your printer in dots per inch (DPI), for example 600.</source>
        <translation>Die Druckerauflösung ist leer. Geben Sie die Auflösung Ihres Druckers in Punkten pro Zoll (DPI) ein, zum Beispiel 600.</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="207" />
        <source>Printer Resolution</source>
        <translation>Druckerauflösung</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="208" />
        <source>The printer "%1" prints at %2 DPI, not at the %3 DPI entered.</source>
        <translation>Der Drucker „%1“ druckt mit %2 DPI, nicht mit den eingegebenen %3 DPI.</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="217" />
        <source>&amp;Use %1 DPI</source>
        <translation>%1 DPI &amp;verwenden</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="220" />
        <source>&amp;Print at %1 DPI Anyway</source>
        <translation>Trotzdem mit %1 DPI &amp;drucken</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="288" />
        <source>Type the resolution of your printer in dots per inch (DPI).</source>
        <translation>Geben Sie die Auflösung Ihres Druckers in Punkten pro Zoll (DPI) ein.</translation>
    </message>
    <message>
        <source>100 LPI</source>
        <translation>100 LPI</translation>
    </message>
    <message>
        <source>200 LPI</source>
        <translation>200 LPI</translation>
    </message>
    <message>
        <source>150 LPI</source>
        <translation>150 LPI</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="196" />
        <source>A4 Size (210 x 297 mm)</source>
        <translation>A4 (210 × 297 mm)</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="291" />
        <source>Grating period: %1</source>
        <translation>Gitterperiode: %1</translation>
    </message>
    <message>
        <location filename="../app/main_window.cpp" line="302" />
        <source>Test sheet at %1 DPI: the three gratings side by side, each labelled with its period, a 100 mm ruler across the top and a 4 in ruler down the left.</source>
        <translation>Testbogen mit %1 DPI: die drei Gitter nebeneinander, jedes mit seiner Periode beschriftet, oben ein 100-mm-Lineal und links ein 4-Zoll-Lineal.</translation>
    </message>
    <message>
        <source>Stop Printing (%1)</source>
        <translation>Drucken beenden (%1)</translation>
    </message>
    <message>
        <source>Stop Printing</source>
        <translation>Drucken beenden</translation>
    </message>
    <message>
        <source>Printer Paused</source>
        <translation>Drucker angehalten</translation>
    </message>
    <message numerus="yes">
        <source>Send the %n job(s) anyway?</source>
        <translation>
            <numerusform>Den Auftrag trotzdem senden?</numerusform>
            <numerusform>Die %n Aufträge trotzdem senden?</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Send Anyway</source>
        <translation>Trotzdem &amp;senden</translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %n of the %1 copies went to &quot;%2&quot;; the others were not sent.</source>
        <translation><numerusform>Beendet: %n der %1 Kopien ging an „%2“; die übrigen wurden nicht gesendet.</numerusform><numerusform>Beendet: %n der %1 Kopien gingen an „%2“; die übrigen wurden nicht gesendet.</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n of the %1 copies went to &quot;%2&quot;.</source>
        <translation><numerusform>%n der %1 Kopien ging an „%2“.</numerusform><numerusform>%n der %1 Kopien gingen an „%2“.</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n copies went to &quot;%1&quot;.</source>
        <translation><numerusform>%n Kopie ging an „%1“.</numerusform><numerusform>%n Kopien gingen an „%1“.</numerusform></translation>
    </message>
    <message>
        <source>Stopping…</source>
        <translation>Wird angehalten…</translation>
    </message>
    <message>
        <source>Asking the printing service about the printer…</source>
        <translation>Der Druckdienst wird nach dem Drucker gefragt…</translation>
    </message>
    <message numerus="yes">
        <source>Printing to &quot;%1&quot;: %n of the %2 copies sent.</source>
        <translation><numerusform>Druckt auf „%1“: %n der %2 Kopien gesendet.</numerusform><numerusform>Druckt auf „%1“: %n der %2 Kopien gesendet.</numerusform></translation>
    </message>
    <message>
        <source>Stop printing after the copy being sent?</source>
        <translation>Das Drucken nach der Kopie beenden, die gerade gesendet wird?</translation>
    </message>
    <message numerus="yes">
        <source>%n of the %1 copies have been sent; the copies not yet sent will not be printed.</source>
        <translation><numerusform>%n der %1 Kopien ist gesendet; die noch nicht gesendeten werden nicht gedruckt.</numerusform><numerusform>%n der %1 Kopien sind gesendet; die noch nicht gesendeten werden nicht gedruckt.</numerusform></translation>
    </message>
    <message>
        <source>&amp;Stop and Exit</source>
        <translation>&amp;Beenden und schließen</translation>
    </message>
    <message>
        <source>&amp;Stop Printing</source>
        <translation>Drucken &amp;beenden</translation>
    </message>
    <message>
        <source>&amp;Keep Printing</source>
        <translation>&amp;Weiterdrucken</translation>
    </message>
    <message>
        <source>%1
Prints to the default printer.</source>
        <translation>%1
Druckt auf den Standarddrucker.</translation>
    </message>
    <message>
        <source>%1
Prints to &quot;%2&quot;.</source>
        <translation>%1
Druckt auf „%2“.</translation>
    </message>
    <message>
        <source>Below them, the finer gratings this resolution rules on whole dots: %1 LPI.</source>
        <translation>Darunter die feineren Gitter, die diese Auflösung auf ganzen Punkten druckt: %1 LPI.</translation>
    </message>
    <message>
        <source>Create Grating Test Sheet</source>
        <translation>Gitter-Testblatt erstellen</translation>
    </message>
    <message>
        <source>Print Test Sheet</source>
        <translation>Testblatt drucken</translation>
    </message>
    <message>
        <source>Preview Test Sheet</source>
        <translation>Testblattvorschau</translation>
    </message>
    <message>
        <source>The test sheet holds all three gratings; this choice applies when the page chosen in Printer Setup is Grating.</source>
        <translation>Das Testblatt enthält alle drei Gitter; diese Wahl gilt, wenn in der Druckereinrichtung als Seite „Gitter“ gewählt ist.</translation>
    </message>
    <message>
        <source>About Diffraction Grating Printer</source>
        <translation>Über Beugungsgitter-Drucker</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Diffraction Grating Printer&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;Prints diffraction gratings: evenly spaced vertical lines, one printer dot wide, at 100, 150 or 200 lines per inch.&lt;/p&gt;&lt;p&gt;© Tamsorin Systems. Proprietary software: all rights reserved.&lt;/p&gt;&lt;p&gt;The manual: &lt;tt&gt;man diffraction-grating&lt;/tt&gt;; the guide to the window and the test sheet is in the README (%2).&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Beugungsgitter-Drucker&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;Druckt Beugungsgitter: gleichmäßig verteilte senkrechte Linien, einen Druckerpunkt breit, mit 100, 150 oder 200 Linien pro Zoll.&lt;/p&gt;&lt;p&gt;© Tamsorin Systems. Proprietäre Software: alle Rechte vorbehalten.&lt;/p&gt;&lt;p&gt;Das Handbuch: &lt;tt&gt;man diffraction-grating&lt;/tt&gt;; die Anleitung zum Fenster und zum Testblatt steht in der README (%2).&lt;/p&gt;</translation>
    </message>
    <message>
        <source>installed as /usr/share/doc/diffraction-grating/README.md</source>
        <translation>installiert als /usr/share/doc/diffraction-grating/README.md</translation>
    </message>
    <message>
        <source>Open &amp;Manual</source>
        <translation>&amp;Handbuch öffnen</translation>
    </message>
    <message>
        <source>Nothing printed: 0 copies</source>
        <translation>Nichts gedruckt: 0 Kopien</translation>
    </message>
    <message>
        <source>Nothing printed: the number of copies is 0.</source>
        <translation>Nichts gedruckt: Die Zahl der Kopien ist 0.</translation>
    </message>
    <message>
        <source>&amp;Print Grating</source>
        <translation>Gitter &amp;drucken</translation>
    </message>
    <message>
        <source>&amp;Print Test Sheet</source>
        <translation>Testblatt &amp;drucken</translation>
    </message>
    <message>
        <source>Copies sent</source>
        <translation>Gesendete Kopien</translation>
    </message>
    <message>
        <source>%1 of %2 copies sent</source>
        <translation>%1 von %2 Kopien gesendet</translation>
    </message>
    <message>
        <source>Stopped: %1 of %2 copies sent</source>
        <translation>Beendet: %1 von %2 Kopien gesendet</translation>
    </message>
    <message>
        <source>%1 of %2 copies sent to %3</source>
        <translation>%1 von %2 Kopien an %3 gesendet</translation>
    </message>
    <message>
        <source>Asking the printer…</source>
        <translation>Drucker wird gefragt …</translation>
    </message>
    <message>
        <source>Stopping after this copy…</source>
        <translation>Endet nach dieser Kopie …</translation>
    </message>
    <message>
        <source>Printing copy %1 of %2…</source>
        <translation>Kopie %1 von %2 wird gedruckt …</translation>
    </message>
    <message numerus="yes">
        <source>%n copies sent to %1</source>
        <translation>
            <numerusform>%n Kopie an %1 gesendet</numerusform>
            <numerusform>%n Kopien an %1 gesendet</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopping after the copy being sent: %n of the %1 copies sent to &quot;%2&quot;.</source>
        <translation>
            <numerusform>Endet nach der Kopie, die gerade gesendet wird: %n der %1 Kopien an „%2“ gesendet.</numerusform>
            <numerusform>Endet nach der Kopie, die gerade gesendet wird: %n der %1 Kopien an „%2“ gesendet.</numerusform>
        </translation>
    </message>
    <message>
        <source>Printing Failed</source>
        <translation>Drucken fehlgeschlagen</translation>
    </message>
    <message>
        <source>Replace File</source>
        <translation>Datei ersetzen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>„%1“ ist bereits vorhanden. Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>A file with this name is already in &quot;%1&quot;. Printing replaces what it holds.</source>
        <translation>Im Ordner „%1“ gibt es bereits eine Datei dieses Namens. Beim Drucken wird ihr Inhalt ersetzt.</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Ersetzen</translation>
    </message>
    <message>
        <source>Nothing printed: the file was kept</source>
        <translation>Nichts gedruckt: Die Datei bleibt erhalten</translation>
    </message>
    <message>
        <source>Nothing printed: &quot;%1&quot; was kept as it is.</source>
        <translation>Nichts gedruckt: „%1“ bleibt, wie es ist.</translation>
    </message>
</context>
<context>
    <name>GratingSummary</name>
    <message>
        <source>This printer prints at %1 DPI, not %2.</source>
        <translation>Dieser Drucker druckt mit %1 DPI, nicht mit %2.</translation>
    </message>
    <message>
        <source>This printer prints at %1 × %2 DPI, %3 across these lines, not %4.</source>
        <translation>Dieser Drucker druckt mit %1 × %2 DPI, quer zu diesen Linien mit %3, nicht mit %4.</translation>
    </message>
    <message numerus="yes">
        <source>Its lines would come out %n printer dots wide, with neighbouring lines running together, about %1 lines per inch instead of %2.</source>
        <translation><numerusform>Die Linien würden %n Druckerpunkt breit ausfallen, wobei benachbarte Linien ineinanderlaufen: etwa %1 Linien pro Zoll statt %2.</numerusform><numerusform>Die Linien würden %n Druckerpunkte breit ausfallen, wobei benachbarte Linien ineinanderlaufen: etwa %1 Linien pro Zoll statt %2.</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>Its lines would come out %n printer dots wide, unevenly spaced, %1 to %2 dots apart.</source>
        <translation><numerusform>Die Linien würden %n Druckerpunkt breit und ungleichmäßig verteilt ausfallen, %1 bis %2 Punkte auseinander.</numerusform><numerusform>Die Linien würden %n Druckerpunkte breit und ungleichmäßig verteilt ausfallen, %1 bis %2 Punkte auseinander.</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>Its lines would come out %n printer dots wide, %1 lines per inch.</source>
        <translation><numerusform>Die Linien würden %n Druckerpunkt breit ausfallen, %1 Linien pro Zoll.</numerusform><numerusform>Die Linien würden %n Druckerpunkte breit ausfallen, %1 Linien pro Zoll.</numerusform></translation>
    </message>
    <message>
        <source>Its lines would come out unevenly %1 to %2 printer dots wide, with neighbouring lines running together, about %3 lines per inch instead of %4.</source>
        <translation>Die Linien würden ungleichmäßig %1 bis %2 Druckerpunkte breit ausfallen, wobei benachbarte Linien ineinanderlaufen: etwa %3 Linien pro Zoll statt %4.</translation>
    </message>
    <message>
        <source>Its lines would come out unevenly %1 to %2 printer dots wide, unevenly spaced, %3 to %4 dots apart.</source>
        <translation>Die Linien würden ungleichmäßig %1 bis %2 Druckerpunkte breit und ungleichmäßig verteilt ausfallen, %3 bis %4 Punkte auseinander.</translation>
    </message>
    <message>
        <source>Its lines would come out unevenly %1 to %2 printer dots wide, %3 lines per inch.</source>
        <translation>Die Linien würden ungleichmäßig %1 bis %2 Druckerpunkte breit ausfallen, %3 Linien pro Zoll.</translation>
    </message>
    <message>
        <location filename="../grating/grating_summary.cpp" line="33" />
        <source>exactly %1 lines per inch</source>
        <translation>genau %1 Linien pro Zoll</translation>
    </message>
    <message>
        <location filename="../grating/grating_summary.cpp" line="34" />
        <source>%1 lines per inch (not %2)</source>
        <translation>%1 Linien pro Zoll (nicht %2)</translation>
    </message>
    <message>
        <location filename="../grating/grating_summary.cpp" line="35" />
        <source>%1 DPI, %2 LPI: lines every %3 dots, %4, %5 lines over %6 in</source>
        <translation>%1 DPI, %2 LPI: Linien alle %3 Punkte, %4, %5 Linien auf %6 Zoll</translation>
    </message>
    <message>
        <location filename="../grating/grating_summary.cpp" line="136" />
        <source>Type %1 DPI to print exactly %2 lines per inch on it.</source>
        <translation>Geben Sie %1 DPI ein, um darauf genau %2 Linien pro Zoll zu drucken.</translation>
    </message>
    <message>
        <location filename="../grating/grating_summary.cpp" line="138" />
        <source>None of its resolutions gives exactly 100 lines per inch; choose another printer.</source>
        <translation>Keine seiner Auflösungen ergibt genau 100 Linien pro Zoll; wählen Sie einen anderen Drucker.</translation>
    </message>
    <message>
        <location filename="../grating/grating_summary.cpp" line="139" />
        <source>None of its resolutions gives exactly %1 lines per inch; choose fewer lines per inch or another printer.</source>
        <translation>Keine seiner Auflösungen ergibt genau %1 Linien pro Zoll; wählen Sie weniger Linien pro Zoll oder einen anderen Drucker.</translation>
    </message>
    <message>
        <source>Type %1 DPI to have every line drawn on the printer's own dots rather than rescaled by its driver.</source>
        <translation>Geben Sie %1 DPI ein, damit jede Linie auf die eigenen Punkte des Druckers gezeichnet und nicht von seinem Treiber umgerechnet wird.</translation>
    </message>
</context>
<context>
    <name>PreviewDialog</name>
    <message>
        <location filename="../app/preview_dialog.cpp" line="64" />
        <source>Preview Grating</source>
        <translation>Gittervorschau</translation>
    </message>
    <message>
        <location filename="../app/preview_dialog.cpp" line="75" />
        <source>&amp;Fit Page</source>
        <translation>&amp;Ganze Seite</translation>
    </message>
    <message>
        <location filename="../app/preview_dialog.cpp" line="76" />
        <source>&amp;Actual Dots</source>
        <translation>&amp;1:1 (Druckerpunkte)</translation>
    </message>
    <message>
        <location filename="../app/preview_dialog.cpp" line="77" />
        <source>Zoom &amp;In</source>
        <translation>&amp;Vergrößern</translation>
    </message>
    <message>
        <location filename="../app/preview_dialog.cpp" line="78" />
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <location filename="../app/preview_dialog.cpp" line="80" />
        <source>Show the whole sheet</source>
        <translation>Das ganze Blatt zeigen</translation>
    </message>
    <message>
        <location filename="../app/preview_dialog.cpp" line="81" />
        <source>One screen pixel for each printer dot</source>
        <translation>Ein Bildschirmpixel für jeden Druckerpunkt</translation>
    </message>
    <message>
        <location filename="../app/preview_dialog.cpp" line="84" />
        <source>Zoom in (%1, or Ctrl and the mouse wheel)</source>
        <translation>Vergrößern (%1 oder Strg und Mausrad)</translation>
    </message>
    <message>
        <location filename="../app/preview_dialog.cpp" line="85" />
        <source>Zoom out (%1)</source>
        <translation>Verkleinern (%1)</translation>
    </message>
    <message>
        <location filename="../app/preview_dialog.cpp" line="161" />
        <source>Zoom %1%: the lines are finer than the screen's pixels and show as the grey they make together. Zoom in to see them one by one.</source>
        <translation>Zoom %1 %: Die Linien sind feiner als die Pixel des Bildschirms und erscheinen als das Grau, das sie zusammen ergeben. Vergrößern Sie, um sie einzeln zu sehen.</translation>
    </message>
    <message>
        <location filename="../app/preview_dialog.cpp" line="164" />
        <source>Zoom %1%: each printer dot is %2 screen pixels wide.</source>
        <translation>Zoom %1 %: Jeder Druckerpunkt ist %2 Bildschirmpixel breit.</translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation>Blatt</translation>
    </message>
    <message>
        <source>The sheet as it will print; the arrow keys scroll it</source>
        <translation>Das Blatt, wie es gedruckt wird; die Pfeiltasten verschieben es</translation>
    </message>
    <message numerus="yes">
        <source>Zoom %1%: each printer dot is %n screen pixels wide.</source>
        <translation><numerusform>Zoom %1 %: Jeder Druckerpunkt ist %n Bildschirmpixel breit.</numerusform><numerusform>Zoom %1 %: Jeder Druckerpunkt ist %n Bildschirmpixel breit.</numerusform></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>Print the sheet shown (%1)</source>
        <translation>Das gezeigte Blatt drucken (%1)</translation>
    </message>
    <message>
        <source>Zoom %1%: the lines are too fine to show at this zoom; together they make a grey of %2% that looks like blank paper. Zoom in to see them one by one.</source>
        <translation>Zoom %1 %: Die Linien sind zu fein, um bei diesem Zoom sichtbar zu sein; zusammen ergeben sie ein Grau von %2 %, das wie leeres Papier aussieht. Vergrößern Sie, um sie einzeln zu sehen.</translation>
    </message>
</context>
<context>
    <name>PrintCommand</name>
    <message>
        <location filename="../grating/print_command.cpp" line="44" />
        <source>A printer resolution of %1 DPI is too low for a grating of %2 lines per inch: the lines would touch and print as solid black.</source>
        <translation>Eine Druckerauflösung von %1 DPI ist zu niedrig für ein Gitter mit %2 Linien pro Zoll: Die Linien würden sich berühren und als durchgehend schwarze Fläche gedruckt werden.</translation>
    </message>
    <message>
        <location filename="../grating/print_command.cpp" line="46" />
        <source>A printer resolution of %1 DPI is too low for a grating of %2 lines per inch: the lines would not spread across the page.</source>
        <translation>Eine Druckerauflösung von %1 DPI ist zu niedrig für ein Gitter mit %2 Linien pro Zoll: Die Linien würden sich nicht über die Seite verteilen.</translation>
    </message>
    <message>
        <location filename="../grating/print_command.cpp" line="56" />
        <source>Enter the resolution of your printer, at least %1 DPI, or choose %2 LPI.</source>
        <translation>Geben Sie die Auflösung Ihres Druckers ein, mindestens %1 DPI, oder wählen Sie %2 LPI.</translation>
    </message>
    <message>
        <location filename="../grating/print_command.cpp" line="59" />
        <source>Enter the resolution of your printer, at least %1 DPI.</source>
        <translation>Geben Sie die Auflösung Ihres Druckers ein, mindestens %1 DPI.</translation>
    </message>
    <message numerus="yes">
        <location filename="../grating/print_command.cpp" line="91" />
        <source>%n of the %1 copies were finished before this; the others were not started.</source>
        <translation><numerusform>%n der %1 Kopien war vorher fertig; die übrigen wurden nicht begonnen.</numerusform><numerusform>%n der %1 Kopien waren vorher fertig; die übrigen wurden nicht begonnen.</numerusform></translation>
    </message>
    <message>
        <location filename="../grating/print_command.cpp" line="62" />
        <source>A printer resolution of %1 DPI cannot print a test sheet. Enter the resolution of your printer, for example 600 DPI.</source>
        <translation>Mit einer Druckerauflösung von %1 DPI lässt sich kein Testbogen drucken. Geben Sie die Auflösung Ihres Druckers ein, zum Beispiel 600 DPI.</translation>
    </message>
    <message numerus="yes">
        <source>%n of the %1 copies went before this; the one being sent when CUPS stopped answering may still print, and the others were not sent.</source>
        <translation><numerusform>%n der %1 Kopien ging vorher hinaus; die, die gerade gesendet wurde, als CUPS nicht mehr antwortete, wird vielleicht noch gedruckt, die übrigen wurden nicht gesendet.</numerusform><numerusform>%n der %1 Kopien gingen vorher hinaus; die, die gerade gesendet wurde, als CUPS nicht mehr antwortete, wird vielleicht noch gedruckt, die übrigen wurden nicht gesendet.</numerusform></translation>
    </message>
    <message>
        <source>The copy being sent when it stopped answering may still print.</source>
        <translation>Die Kopie, die gerade gesendet wurde, als er nicht mehr antwortete, wird vielleicht noch gedruckt.</translation>
    </message>
    <message numerus="yes">
        <source>CUPS had taken %n of the %1 copies before this; it may have lost those it had not yet printed (lpstat -o lists the jobs it still holds once it runs again).</source>
        <translation><numerusform>CUPS hatte vorher %n der %1 Kopien angenommen; die noch nicht gedruckten hat es vielleicht verloren (lpstat -o zeigt die Aufträge, die es noch hält, sobald es wieder läuft).</numerusform><numerusform>CUPS hatte vorher %n der %1 Kopien angenommen; die noch nicht gedruckten hat es vielleicht verloren (lpstat -o zeigt die Aufträge, die es noch hält, sobald es wieder läuft).</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>CUPS had taken %n of the %1 copies before this and deletes a printer's jobs with it: only those already printed went.</source>
        <translation><numerusform>CUPS hatte vorher %n der %1 Kopien angenommen und löscht die Aufträge eines Druckers mit ihm: Nur die schon gedruckten sind hinausgegangen.</numerusform><numerusform>CUPS hatte vorher %n der %1 Kopien angenommen und löscht die Aufträge eines Druckers mit ihm: Nur die schon gedruckten sind hinausgegangen.</numerusform></translation>
    </message>
</context>
<context>
    <name>PrinterSetupDialog</name>
    <message>
        <location filename="../app/printer_setup_dialog.cpp" line="31" />
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen …</translation>
    </message>
    <message>
        <location filename="../app/printer_setup_dialog.cpp" line="33" />
        <source>P&amp;ortrait</source>
        <translation>&amp;Hochformat</translation>
    </message>
    <message>
        <location filename="../app/printer_setup_dialog.cpp" line="34" />
        <source>&amp;Landscape</source>
        <translation>&amp;Querformat</translation>
    </message>
    <message>
        <location filename="../app/printer_setup_dialog.cpp" line="37" />
        <source>Printer Setup</source>
        <translation>Druckereinrichtung</translation>
    </message>
    <message>
        <location filename="../app/printer_setup_dialog.cpp" line="44" />
        <source>File to write the grating to</source>
        <translation>Datei, in die das Gitter geschrieben wird</translation>
    </message>
    <message>
        <location filename="../app/printer_setup_dialog.cpp" line="45" />
        <location filename="../app/printer_setup_dialog.cpp" line="111" />
        <source>PDF file</source>
        <translation>PDF-Datei</translation>
    </message>
    <message>
        <location filename="../app/printer_setup_dialog.cpp" line="46" />
        <source>Choose the PDF file in a file dialog</source>
        <translation>Die PDF-Datei in einem Dateidialog wählen</translation>
    </message>
    <message>
        <location filename="../app/printer_setup_dialog.cpp" line="55" />
        <source>&amp;Printer:</source>
        <translation>D&amp;rucker:</translation>
    </message>
    <message>
        <location filename="../app/printer_setup_dialog.cpp" line="57" />
        <source>&amp;File:</source>
        <translation>Da&amp;tei:</translation>
    </message>
    <message>
        <location filename="../app/printer_setup_dialog.cpp" line="59" />
        <source>Resolution:</source>
        <translation>Auflösung:</translation>
    </message>
    <message>
        <location filename="../app/printer_setup_dialog.cpp" line="61" />
        <source>Printer resolution</source>
        <translation>Druckerauflösung</translation>
    </message>
    <message>
        <location filename="../app/printer_setup_dialog.cpp" line="70" />
        <source>Orientation</source>
        <translation>Ausrichtung</translation>
    </message>
    <message>
        <location filename="../app/printer_setup_dialog.cpp" line="113" />
        <source>The printing service (CUPS) is not running or does not answer, so no printer can be listed. Start it and open this dialog again, or print to a PDF file.</source>
        <translation>Der Druckdienst (CUPS) läuft nicht oder antwortet nicht, daher kann kein Drucker aufgelistet werden. Starten Sie ihn und öffnen Sie diesen Dialog erneut, oder drucken Sie in eine PDF-Datei.</translation>
    </message>
    <message>
        <location filename="../app/printer_setup_dialog.cpp" line="116" />
        <source>No printer is installed. Install one, or print to a PDF file.</source>
        <translation>Es ist kein Drucker eingerichtet. Richten Sie einen ein oder drucken Sie in eine PDF-Datei.</translation>
    </message>
    <message>
        <location filename="../app/printer_setup_dialog.cpp" line="158" />
        <source>not reported</source>
        <translation>nicht gemeldet</translation>
    </message>
    <message>
        <location filename="../app/printer_setup_dialog.cpp" line="167" />
        <source>%1 DPI</source>
        <translation>%1 DPI</translation>
    </message>
    <message>
        <location filename="../app/printer_setup_dialog.cpp" line="168" />
        <source>%1 DPI (it can also print at %2 DPI)</source>
        <translation>%1 DPI (er kann auch mit %2 DPI drucken)</translation>
    </message>
    <message>
        <location filename="../app/printer_setup_dialog.cpp" line="175" />
        <source>Print to PDF File</source>
        <translation>In PDF-Datei drucken</translation>
    </message>
    <message>
        <location filename="../app/printer_setup_dialog.cpp" line="176" />
        <source>PDF files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <source>Asking the printing service (CUPS) for its printers…</source>
        <translation>Der Druckdienst (CUPS) wird nach seinen Druckern gefragt…</translation>
    </message>
    <message>
        <source>…</source>
        <translation>…</translation>
    </message>
    <message>
        <source>asking the printer…</source>
        <translation>der Drucker wird gefragt…</translation>
    </message>
    <message>
        <source>not known: the printing service did not answer</source>
        <translation>nicht bekannt: Der Druckdienst hat nicht geantwortet</translation>
    </message>
    <message>
        <source>%1 DPI Chosen</source>
        <translation>%1 DPI gewählt</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 oder %2</translation>
    </message>
    <message>
        <source>Replace File</source>
        <translation>Datei ersetzen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>„%1“ ist bereits vorhanden. Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>A file with this name is already in &quot;%1&quot;. Printing replaces what it holds.</source>
        <translation>Im Ordner „%1“ gibt es bereits eine Datei dieses Namens. Beim Drucken wird ihr Inhalt ersetzt.</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Ersetzen</translation>
    </message>
    <message>
        <source>Type %1 DPI in the window's printer resolution, in place of the %2 DPI there now</source>
        <translation>%1 DPI als Druckerauflösung im Fenster eintragen, anstelle der %2 DPI, die dort jetzt stehen</translation>
    </message>
    <message>
        <source>&amp;Use %1 DPI</source>
        <translation>%1 DPI &amp;verwenden</translation>
    </message>
</context>
<context>
    <name>PrintRun</name>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten.</translation>
    </message>
</context>
<context>
    <name>Sheet</name>
    <message>
        <location filename="../grating/sheet.cpp" line="51" />
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <location filename="../grating/sheet.cpp" line="51" />
        <source>Letter</source>
        <translation>Letter</translation>
    </message>
    <message>
        <location filename="../grating/sheet.cpp" line="113" />
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <location filename="../grating/sheet.cpp" line="122" />
        <source>in</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <location filename="../grating/sheet.cpp" line="130" />
        <source>Test sheet: %1 DPI, %2 paper</source>
        <translation>Testbogen: %1 DPI, Papier %2</translation>
    </message>
    <message>
        <location filename="../grating/sheet.cpp" line="148" />
        <source>%1 LPI: left blank
too fine for %2 DPI</source>
        <translation>%1 LPI: leer gelassen
zu fein für %2 DPI</translation>
    </message>
    <message>
        <source>%1 LPI asked, %2 printed: every %3 dots
%4</source>
        <translation>%1 LPI gewünscht, %2 gedruckt: alle %3 Punkte
%4</translation>
    </message>
    <message>
        <location filename="../grating/sheet.cpp" line="149" />
        <source>%1 LPI: every %2 dots
%3</source>
        <translation>%1 LPI: alle %2 Punkte
%3</translation>
    </message>
    <message>
        <location filename="../grating/sheet.cpp" line="202" />
        <source>%1 µm, %2 lines/mm</source>
        <translation>%1 µm, %2 Linien/mm</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>SheetChoices</name>
    <message>
        <location filename="../app/sheet_choices.cpp" line="16" />
        <source>Grating</source>
        <translation>Gitter</translation>
    </message>
    <message>
        <location filename="../app/sheet_choices.cpp" line="17" />
        <source>Test sheet</source>
        <translation>Testbogen</translation>
    </message>
    <message>
        <location filename="../app/sheet_choices.cpp" line="18" />
        <source>What to print: the grating chosen in the window, or a test sheet with the 100, 150 and 200 LPI gratings side by side and two rulers</source>
        <translation>Was gedruckt wird: das im Fenster gewählte Gitter oder ein Testbogen mit den Gittern zu 100, 150 und 200 LPI nebeneinander und zwei Linealen</translation>
    </message>
    <message>
        <location filename="../app/sheet_choices.cpp" line="21" />
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <location filename="../app/sheet_choices.cpp" line="24" />
        <source>Letter (8.5 x 11 in)</source>
        <translation>Letter (8,5 x 11 Zoll)</translation>
    </message>
    <message>
        <location filename="../app/sheet_choices.cpp" line="25" />
        <source>A4 (210 x 297 mm)</source>
        <translation>A4 (210 x 297 mm)</translation>
    </message>
    <message>
        <location filename="../app/sheet_choices.cpp" line="26" />
        <source>Paper</source>
        <translation>Papier</translation>
    </message>
    <message>
        <location filename="../app/sheet_choices.cpp" line="31" />
        <source>Pa&amp;ge:</source>
        <translation>&amp;Seite:</translation>
    </message>
    <message>
        <location filename="../app/sheet_choices.cpp" line="33" />
        <source>P&amp;aper:</source>
        <translation>&amp;Papier:</translation>
    </message>
</context>
<context>
    <name>SpinEdit</name>
    <message>
        <location filename="../controls/spin_edit.cpp" line="192" />
        <source>&amp;Step up</source>
        <translation>&amp;Erhöhen</translation>
    </message>
    <message>
        <location filename="../controls/spin_edit.cpp" line="195" />
        <source>Step &amp;down</source>
        <translation>&amp;Verringern</translation>
    </message>
</context>
<context>
    <name>RasterDocument</name>
    <message>
        <location filename="../printing/raster_document.cpp" />
        <source>%1 bits per colour</source>
        <translation>%1 Bit pro Farbe</translation>
    </message>
    <message>
        <location filename="../printing/raster_document.cpp" />
        <source>%1 colours in a space of %2</source>
        <translation>%1 Farben in einem Farbraum mit %2</translation>
    </message>
    <message>
        <location filename="../printing/raster_document.cpp" />
        <source>a line of %1 bytes that does not fit its dots</source>
        <translation>eine Zeile von %1 Bytes, die nicht zu ihren Punkten passt</translation>
    </message>
    <message>
        <location filename="../printing/raster_document.cpp" />
        <source>an unknown colour order</source>
        <translation>eine unbekannte Farbanordnung</translation>
    </message>
    <message>
        <location filename="../printing/raster_document.cpp" />
        <source>colour space %1 has no black this program can write</source>
        <translation>der Farbraum %1 hat kein Schwarz, das dieses Programm schreiben kann</translation>
    </message>
    <message>
        <location filename="../printing/raster_document.cpp" />
        <source>a page without dots</source>
        <translation>eine Seite ohne Punkte</translation>
    </message>
    <message>
        <location filename="../printing/raster_document.cpp" />
        <source>libcups&apos;s raster writer is missing</source>
        <translation>der Rasterschreiber von libcups fehlt</translation>
    </message>
    <message>
        <location filename="../printing/raster_document.cpp" />
        <source>a sheet without a resolution</source>
        <translation>ein Blatt ohne Auflösung</translation>
    </message>
    <message>
        <location filename="../printing/raster_document.cpp" />
        <source>libcups could not start a raster</source>
        <translation>libcups konnte kein Raster beginnen</translation>
    </message>
    <message>
        <location filename="../printing/raster_document.cpp" />
        <source>libcups&apos;s raster writer refused the page</source>
        <translation>der Rasterschreiber von libcups hat die Seite abgelehnt</translation>
    </message>
    <message>
        <location filename="../printing/raster_document.cpp" />
        <source>its description gives no page header</source>
        <translation>seine Beschreibung ergibt keinen Seitenkopf</translation>
    </message>
    <message>
        <location filename="../printing/raster_document.cpp" />
        <source>its colour mode is none PWG raster names</source>
        <translation>PWG-Raster kennt seinen Farbmodus nicht</translation>
    </message>
    <message>
        <location filename="../printing/raster_document.cpp" />
        <source>The driver of the printer &quot;%1&quot; reads a raster this program cannot write (%2): through CUPS&apos;s filters its lines could come out wider, moved or grey. Nothing was printed; choose another printer, or print to a PDF file.</source>
        <translation>Der Treiber des Druckers „%1“ liest ein Raster, das dieses Programm nicht schreiben kann (%2): Durch die Filter von CUPS könnten seine Linien breiter, verschoben oder grau herauskommen. Es wurde nichts gedruckt; wählen Sie einen anderen Drucker oder drucken Sie in eine PDF-Datei.</translation>
    </message>
</context>
</TS>