<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Build</name>
    <message>
        <source>not checked (no game information) in %1</source>
        <translation>nicht geprüft (keine Spielinformationen) in %1</translation>
    </message>
</context>
<context>
    <name>Builds</name>
    <message>
        <source>not in %1</source>
        <translation>nicht in %1</translation>
    </message>
    <message>
        <source>%1 in %2: %3</source>
        <comment>a ROM check&apos;s result, the build, the problems</comment>
        <translation>%1 in %2: %3</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <comment>a ROM check&apos;s result, the build</comment>
        <translation>%1 in %2</translation>
    </message>
</context>
<context>
    <name>CacheStore</name>
    <message>
        <source>Kivrel&apos;s game database cannot be kept: the folder &quot;%1&quot; cannot be made. What Kivrel learns about the games is kept until Kivrel ends.</source>
        <translation>Kivrels Spieldatenbank kann nicht gespeichert werden: Der Ordner „%1“ lässt sich nicht anlegen. Was Kivrel über die Spiele erfährt, bleibt bis zum Beenden von Kivrel erhalten.</translation>
    </message>
    <message>
        <source>Kivrel&apos;s game database &quot;%1&quot; cannot be written (it is read-only, or another program holds it). What Kivrel learns about the games is kept until Kivrel ends.</source>
        <translation>Kivrels Spieldatenbank „%1“ kann nicht geschrieben werden (sie ist schreibgeschützt oder ein anderes Programm hält sie). Was Kivrel über die Spiele erfährt, bleibt bis zum Beenden von Kivrel erhalten.</translation>
    </message>
    <message>
        <source>Kivrel&apos;s game database &quot;%1&quot; was made by a newer Kivrel and is left as it is. What Kivrel learns about the games is kept until Kivrel ends.</source>
        <translation>Kivrels Spieldatenbank „%1“ stammt von einem neueren Kivrel und bleibt unverändert. Was Kivrel über die Spiele erfährt, bleibt bis zum Beenden von Kivrel erhalten.</translation>
    </message>
    <message>
        <source>Kivrel&apos;s game database &quot;%1&quot; cannot be used: it is not an ordinary file. What Kivrel learns about the games is kept until Kivrel ends.</source>
        <translation>Kivrels Spieldatenbank „%1“ ist nicht nutzbar: Sie ist keine gewöhnliche Datei. Was Kivrel über die Spiele erfährt, bleibt bis zum Beenden von Kivrel erhalten.</translation>
    </message>
    <message>
        <source>Kivrel&apos;s game database was damaged. It was moved aside as &quot;%1&quot; and a new one begun: what Kivrel knew about the games is learnt again. Your favourites and plays are kept apart and were not touched.</source>
        <translation>Kivrels Spieldatenbank war beschädigt. Sie wurde als „%1“ beiseitegelegt und eine neue begonnen: Was Kivrel über die Spiele wusste, wird neu eingelesen. Deine Favoriten und Spielzeiten liegen getrennt davon und blieben unberührt.</translation>
    </message>
    <message>
        <source>Kivrel&apos;s game database &quot;%1&quot; is damaged and cannot be replaced. What Kivrel learns about the games is kept until Kivrel ends.</source>
        <translation>Kivrels Spieldatenbank „%1“ ist beschädigt und lässt sich nicht ersetzen. Was Kivrel über die Spiele erfährt, bleibt bis zum Beenden von Kivrel erhalten.</translation>
    </message>
    <message>
        <source>Kivrel&apos;s game database &quot;%1&quot; cannot be written (it is read-only).</source>
        <translation>Kivrels Spieldatenbank „%1“ kann nicht geschrieben werden (sie ist schreibgeschützt).</translation>
    </message>
    <message>
        <source>Kivrel&apos;s game database &quot;%1&quot; cannot be written: %2</source>
        <translation>Kivrels Spieldatenbank „%1“ kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>Catalogue</name>
    <message>
        <source>Kivrel could not list the available games. %1 Press &quot;Rebuild List&quot; on the Games page to have the emulator write the game list again.</source>
        <translation>Kivrel konnte die vorhandenen Spiele nicht auflisten. %1 Drücke auf der Seite „Spiele“ auf „Liste neu erstellen“, damit der Emulator die Spieleliste neu schreibt.</translation>
    </message>
</context>
<context>
    <name>DosBox</name>
    <message>
        <source>something that is not a folder is in the way</source>
        <translation>etwas, das kein Ordner ist, steht im Weg</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>Kivrel may not write there</source>
        <translation>Kivrel darf dort nicht schreiben</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>der Datenträger ist schreibgeschützt</translation>
    </message>
    <message>
        <source>a symbolic link is in the way</source>
        <translation>eine symbolische Verknüpfung steht im Weg</translation>
    </message>
    <message>
        <source>the path is too long</source>
        <translation>der Pfad ist zu lang</translation>
    </message>
    <message>
        <source>Kivrel could not prepare DOSBox&apos;s drive C: at %1: %2.</source>
        <translation>Kivrel konnte DOSBox’ Laufwerk C: unter %1 nicht vorbereiten: %2.</translation>
    </message>
    <message>
        <source>Kivrel did not start %1: %2 is %3, not a batch file of its own, and DOS would run whatever it leads to. Remove it and try again; Kivrel writes its batch files anew where they are missing.</source>
        <translation>Kivrel hat %1 nicht gestartet: %2 ist %3 statt einer eigenen Batchdatei, und DOS würde ausführen, worauf es verweist. Entferne es und versuche es erneut; fehlende Batchdateien schreibt Kivrel neu.</translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <translation>eine symbolische Verknüpfung</translation>
    </message>
    <message>
        <source>no ordinary file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>Kivrel did not start %1: %2 is a folder, where DOS writes a file of that name. Move the folder away and try again.</source>
        <translation>Kivrel hat %1 nicht gestartet: %2 ist ein Ordner, doch DOS schreibt dort eine Datei dieses Namens. Verschiebe den Ordner und versuche es erneut.</translation>
    </message>
    <message>
        <source>Kivrel did not start %1: %2 is not a file of its own (a link, a pipe or a second name of another file), and Kivrel could not take it away: %3. Remove it and try again.</source>
        <translation>Kivrel hat %1 nicht gestartet: %2 ist keine eigenständige Datei (eine Verknüpfung, eine Pipe oder ein zweiter Name einer anderen Datei), und Kivrel konnte sie nicht entfernen: %3. Entferne sie und versuche es erneut.</translation>
    </message>
    <message>
        <source>Kivrel runs DOS programs through DOSBox, and DOSBox (%1) is not installed. Install it (on Debian or Ubuntu: sudo apt-get install dosbox) and try again.</source>
        <translation>Kivrel startet DOS-Programme über DOSBox, aber DOSBox (%1) ist nicht installiert. Installiere es (unter Debian oder Ubuntu: sudo apt-get install dosbox) und versuche es erneut.</translation>
    </message>
    <message>
        <source>a symbolic link or a file is in the way, not a folder of Kivrel&apos;s own</source>
        <translation>eine symbolische Verknüpfung oder eine Datei steht im Weg, kein eigener Ordner von Kivrel</translation>
    </message>
    <message>
        <source>every name Kivrel tried there is taken</source>
        <translation>jeder Name, den Kivrel dort versucht hat, ist belegt</translation>
    </message>
    <message>
        <source>Kivrel could not start %1: it names no batch file by its full path.</source>
        <translation>Kivrel konnte %1 nicht starten: Es nennt keine Batchdatei mit vollem Pfad.</translation>
    </message>
    <message>
        <source>Kivrel did not start %1: the argument may hold only letters, digits and _.</source>
        <translation>Kivrel hat %1 nicht gestartet: Das Argument darf nur Buchstaben, Ziffern und _ enthalten.</translation>
    </message>
    <message>
        <source>Kivrel did not start %1: %2.</source>
        <translation>Kivrel hat %1 nicht gestartet: %2.</translation>
    </message>
    <message>
        <source>Kivrel did not start %1: the folder %2 holds the level &quot;%3&quot;, which DOS reads as a step to another folder, not as a folder&apos;s name. Choose the emulator again with &quot;Set Mame Path&quot; on the System page.</source>
        <translation>Kivrel hat %1 nicht gestartet: Der Ordner %2 enthält die Ebene „%3“, die DOS als Schritt in einen anderen Ordner liest, nicht als Ordnernamen. Wähle den Emulator auf der Seite „System“ mit „MAME-Pfad wählen“ erneut.</translation>
    </message>
    <message>
        <source>Kivrel did not start %1: DOS cannot enter the folder level &quot;%2&quot;.</source>
        <translation>Kivrel hat %1 nicht gestartet: DOS kann die Ordnerebene „%2“ nicht betreten.</translation>
    </message>
    <message>
        <source>Kivrel could not start %1: the file %2 does not exist.</source>
        <translation>Kivrel konnte %1 nicht starten: Die Datei %2 existiert nicht.</translation>
    </message>
    <message>
        <source>Kivrel did not start %1: %2 mounts no folder whose path holds letters outside ASCII, and Kivrel&apos;s folder for DOSBox is %3. Give Kivrel a cache folder of an ASCII name (XDG_CACHE_HOME) and try again.</source>
        <translation>Kivrel hat %1 nicht gestartet: %2 bindet keinen Ordner ein, dessen Pfad Zeichen außerhalb von ASCII enthält, und Kivrels Ordner für DOSBox ist %3. Gib Kivrel einen Cache-Ordner mit ASCII-Namen (XDG_CACHE_HOME) und versuche es erneut.</translation>
    </message>
    <message>
        <source>Kivrel could not start %1 (%2) for %3: %4.</source>
        <translation>Kivrel konnte %1 (%2) für %3 nicht starten: %4.</translation>
    </message>
</context>
<context>
    <name>DosBoxChoice</name>
    <message>
        <source>Kivrel could not run the DOSBox &quot;%1&quot;. Choose another DOSBox on the System page, or install one (on Debian or Ubuntu: sudo apt-get install dosbox).</source>
        <translation>Kivrel konnte die DOSBox „%1“ nicht ausführen. Wähle auf der Seite „System“ eine andere DOSBox oder installiere eine (unter Debian oder Ubuntu: sudo apt-get install dosbox).</translation>
    </message>
    <message>
        <source>Kivrel does not know the DOSBox &quot;%1&quot; (it says &quot;%2&quot;): Kivrel knows DOSBox 0.74, DOSBox Staging and DOSBox-X, and starts this one as it starts DOSBox 0.74.</source>
        <translation>Kivrel kennt die DOSBox „%1“ nicht (sie meldet „%2“): Kivrel kennt DOSBox 0.74, DOSBox Staging und DOSBox-X und startet diese wie DOSBox 0.74.</translation>
    </message>
    <message>
        <source>nothing of its version</source>
        <translation>nichts über ihre Version</translation>
    </message>
</context>
<context>
    <name>DosBoxConf</name>
    <message>
        <source>the sound card %1 (DOSBox emulates the Sound Blaster and the Ultrasound; choose one of those on the Audio page)</source>
        <translation>die Soundkarte %1 (DOSBox emuliert den Sound Blaster und die Ultrasound; wähle eine davon auf der Seite „Audio“)</translation>
    </message>
    <message>
        <source>the joystick &quot;%1&quot; (DOSBox emulates analogue PC joysticks only: standard, dual, 4button, 6button, fspro or wingex)</source>
        <translation>den Joystick „%1“ (DOSBox emuliert nur analoge PC-Joysticks: standard, dual, 4button, 6button, fspro oder wingex)</translation>
    </message>
    <message>
        <source>%1x%2 at %3 bits</source>
        <translation>%1x%2 mit %3 Bit</translation>
    </message>
    <message>
        <source>the resolution %1 (DOSBox&apos;s video card has 2 MB: 1280x1024 works only at 8 bits)</source>
        <translation>die Auflösung %1 (DOSBox’ Grafikkarte hat 2 MB: 1280x1024 geht nur mit 8 Bit)</translation>
    </message>
    <message>
        <source>triple buffering at %1 (three pictures do not fit into DOSBox&apos;s 2 MB of video memory)</source>
        <translation>Dreifachpufferung bei %1 (drei Bilder passen nicht in DOSBox’ 2 MB Grafikspeicher)</translation>
    </message>
    <message>
        <source>DOSBox cannot give the emulator %1. The game starts all the same; change these options if it does not run as you expect. Kivrel says this again only when the options change.</source>
        <translation>DOSBox kann dem Emulator nicht bieten: %1. Das Spiel startet trotzdem; ändere diese Optionen, falls es nicht wie erwartet läuft. Kivrel sagt das erst wieder, wenn sich die Optionen ändern.</translation>
    </message>
</context>
<context>
    <name>DosBoxDialect</name>
    <message>
        <source>DOSBox (%1)</source>
        <translation>DOSBox (%1)</translation>
    </message>
    <message>
        <source>Kivrel could not start %1: the start needs %2 commands, and %1 honours only the first %3.</source>
        <translation>Kivrel konnte %1 nicht starten: Der Start braucht %2 Befehle, und %1 beachtet nur die ersten %3.</translation>
    </message>
</context>
<context>
    <name>DosName</name>
    <message>
        <source>%1 holds a control character (%2)</source>
        <translation>%1 enthält ein Steuerzeichen (%2)</translation>
    </message>
    <message>
        <source>%1 holds &quot;%2&quot;, which DOS reads as part of the command, not of a name</source>
        <translation>%1 enthält „%2“, das DOS als Teil des Befehls liest, nicht des Namens</translation>
    </message>
    <message>
        <source>%1 holds &quot;%2&quot;, which DOS reads as part of the path, not of a name</source>
        <translation>%1 enthält „%2“, das DOS als Teil des Pfads liest, nicht des Namens</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds &quot;%2&quot;, a letter DOS (code page 437) cannot hold</source>
        <translation>„%1“ enthält „%2“, ein Zeichen, das DOS (Codepage 437) nicht darstellen kann</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds more than one dot, and a DOS name has at most one</source>
        <translation>„%1“ enthält mehr als einen Punkt, ein DOS-Name hat höchstens einen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; begins with a dot, and a DOS name needs a letter before it</source>
        <translation>„%1“ beginnt mit einem Punkt, ein DOS-Name braucht davor ein Zeichen</translation>
    </message>
    <message>
        <source>it is no full DOS path (a drive, &quot;:\&quot; and the folders)</source>
        <translation>es ist kein vollständiger DOS-Pfad (ein Laufwerk, „:\“ und die Ordner)</translation>
    </message>
    <message>
        <source>it holds two backslashes in a row, an empty level DOS cannot enter</source>
        <translation>er enthält zwei Backslashes hintereinander, eine leere Ebene, die DOS nicht betreten kann</translation>
    </message>
    <message>
        <source>the level &quot;%1&quot; is a step to another folder for DOS, not a folder&apos;s name</source>
        <translation>die Ebene „%1“ ist für DOS ein Schritt in einen anderen Ordner, kein Ordnername</translation>
    </message>
    <message>
        <source>the level %1</source>
        <comment>a folder level: why DOS cannot take it</comment>
        <translation>die Ebene %1</translation>
    </message>
    <message>
        <source>for DOS it is %1%2, %3 characters after &quot;%4&quot;, and DOS keeps no current folder longer than %5</source>
        <translation>für DOS lautet er %1%2, %3 Zeichen nach „%4“, und DOS hält keinen aktuellen Ordner, der länger als %5 ist</translation>
    </message>
    <message>
        <source>the name &quot;%1&quot; begins with &quot;%2&quot;, which DOS reads as its own command %3: the line meant to start the emulator would run %3 on the rest of the line instead</source>
        <translation>der Name „%1“ beginnt mit „%2“, das DOS als eigenen Befehl %3 liest: Die Zeile, die den Emulator starten soll, würde stattdessen %3 auf den Rest der Zeile anwenden</translation>
    </message>
    <message>
        <source>the program has no file name</source>
        <translation>das Programm hat keinen Dateinamen</translation>
    </message>
    <message>
        <source>the name &quot;%1&quot; holds a space, which ends a command&apos;s name for DOS</source>
        <translation>der Name „%1“ enthält ein Leerzeichen, das für DOS den Befehlsnamen beendet</translation>
    </message>
    <message>
        <source>the name %1</source>
        <comment>a program&apos;s name: why DOS cannot take it</comment>
        <translation>der Name %1</translation>
    </message>
    <message>
        <source>the name &quot;%1&quot; is longer than DOS names are: at most 8 characters, a dot and 3 more</source>
        <translation>der Name „%1“ ist länger als DOS-Namen: höchstens 8 Zeichen, ein Punkt und 3 weitere</translation>
    </message>
    <message>
        <source>the name &quot;%1&quot; does not end in .EXE, .COM or .BAT, and DOS starts no other program</source>
        <translation>der Name „%1“ endet nicht auf .EXE, .COM oder .BAT, und andere Programme startet DOS nicht</translation>
    </message>
</context>
<context>
    <name>DpmiStub</name>
    <message>
        <source>%1 needs a DPMI host to run, and %3 has none of its own: put CWSDPMI.EXE into %2 (it comes in csdpmi7b.zip, for example from the DJGPP archive, or with many DOS builds of MAME). Without it the emulator only prints &quot;Load error: no DPMI&quot; and ends.</source>
        <translation>%1 braucht zum Laufen einen DPMI-Host, und %3 bringt keinen mit: Lege CWSDPMI.EXE nach %2 (es steckt in csdpmi7b.zip, etwa aus dem DJGPP-Archiv, oder liegt vielen DOS-Versionen von MAME bei). Ohne ihn meldet der Emulator nur „Load error: no DPMI“ und beendet sich.</translation>
    </message>
</context>
<context>
    <name>EmulatorText</name>
    <message numerus="yes">
        <source>… and more than %Ln lines before these, the earliest not kept</source>
        <translation>
            <numerusform>… und mehr als %Ln Zeile davor, die früheste nicht aufbewahrt</numerusform>
            <numerusform>… und mehr als %Ln Zeilen davor, die frühesten nicht aufbewahrt</numerusform>
        </translation>
    </message>
    <message>
        <source>… and more lines before these, not kept</source>
        <translation>… und weitere Zeilen davor, nicht aufbewahrt</translation>
    </message>
    <message numerus="yes">
        <source>… and %Ln more line before these</source>
        <translation>
            <numerusform>… und %Ln weitere Zeile davor</numerusform>
            <numerusform>… und %Ln weitere Zeilen davor</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>… and %Ln more lines before these</source>
        <translation>
            <numerusform>… und %Ln weitere Zeile davor</numerusform>
            <numerusform>… und %Ln weitere Zeilen davor</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>… and %Ln more line</source>
        <translation>
            <numerusform>… und %Ln weitere Zeile</numerusform>
            <numerusform>… und %Ln weitere Zeilen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>… and %Ln more lines</source>
        <translation>
            <numerusform>… und %Ln weitere Zeile</numerusform>
            <numerusform>… und %Ln weitere Zeilen</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 ended before the emulator started %2, and wrote no message of its own. Check on the System page that the DOSBox chosen there starts.</source>
        <translation>%1 wurde beendet, bevor der Emulator %2 startete, und hinterließ keine eigene Meldung. Prüfe auf der Seite „System“, ob die dort gewählte DOSBox startet.</translation>
    </message>
    <message>
        <source>%1 ended before the emulator started %2. It said:</source>
        <translation>%1 wurde beendet, bevor der Emulator %2 startete. Die Meldung:</translation>
    </message>
    <message>
        <source>%1 did not start: the emulator ended with code %2, and Kivrel could not read what it wrote.</source>
        <translation>%1 ist nicht gestartet: Der Emulator endete mit Code %2, und Kivrel konnte seine Ausgabe nicht lesen.</translation>
    </message>
    <message>
        <source>%1 did not start. The emulator said:</source>
        <translation>%1 ist nicht gestartet. Der Emulator meldete:</translation>
    </message>
    <message>
        <source>%1 did not start. %2 The emulator said:</source>
        <translation>%1 wurde nicht gestartet. %2 Der Emulator meldete:</translation>
    </message>
</context>
<context>
    <name>FileSlot</name>
    <message>
        <source>Kivrel could not read the file %1: no file name can hold a NUL character.</source>
        <translation>Kivrel konnte die Datei %1 nicht lesen: Kein Dateiname kann ein NUL-Zeichen enthalten.</translation>
    </message>
    <message>
        <source>Kivrel could not write the file %1: no file name can hold a NUL character.</source>
        <translation>Kivrel konnte die Datei %1 nicht schreiben: Kein Dateiname kann ein NUL-Zeichen enthalten.</translation>
    </message>
    <message>
        <source>Kivrel could not read the file %1: only drive C: exists here, and it is the root of the disk.</source>
        <translation>Kivrel konnte die Datei %1 nicht lesen: Hier gibt es nur Laufwerk C:, und das ist die Wurzel des Dateisystems.</translation>
    </message>
    <message>
        <source>Kivrel could not write the file %1: only drive C: exists here, and it is the root of the disk.</source>
        <translation>Kivrel konnte die Datei %1 nicht schreiben: Hier gibt es nur Laufwerk C:, und das ist die Wurzel des Dateisystems.</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>sie ist ein Ordner</translation>
    </message>
    <message>
        <source>it is a pipe (FIFO), not an ordinary file, and Kivrel reads only ordinary files</source>
        <translation>sie ist eine Pipe (FIFO), keine gewöhnliche Datei, und Kivrel liest nur gewöhnliche Dateien</translation>
    </message>
    <message>
        <source>it is a socket, not an ordinary file, and Kivrel reads only ordinary files</source>
        <translation>sie ist ein Socket, keine gewöhnliche Datei, und Kivrel liest nur gewöhnliche Dateien</translation>
    </message>
    <message>
        <source>it is a device, not an ordinary file, and Kivrel reads only ordinary files</source>
        <translation>sie ist ein Gerät, keine gewöhnliche Datei, und Kivrel liest nur gewöhnliche Dateien</translation>
    </message>
    <message>
        <source>it is not an ordinary file, and Kivrel reads only ordinary files</source>
        <translation>sie ist keine gewöhnliche Datei, und Kivrel liest nur gewöhnliche Dateien</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>sie existiert nicht</translation>
    </message>
    <message>
        <source>Kivrel could not read the file %1: %2.</source>
        <translation>Kivrel konnte die Datei %1 nicht lesen: %2.</translation>
    </message>
    <message>
        <source>it holds more than %1 MiB, and Kivrel reads no file that large</source>
        <translation>sie ist größer als %1 MiB, und so große Dateien liest Kivrel nicht</translation>
    </message>
    <message>
        <source>it holds more than %1 bytes, and Kivrel reads no file that large</source>
        <translation>sie ist größer als %1 Byte, und so große Dateien liest Kivrel nicht</translation>
    </message>
    <message>
        <source>the disk is full, or the file may not grow any larger</source>
        <translation>der Datenträger ist voll, oder die Datei darf nicht weiter wachsen</translation>
    </message>
    <message>
        <source>Kivrel could not write the file %1: %2.</source>
        <translation>Kivrel konnte die Datei %1 nicht schreiben: %2.</translation>
    </message>
    <message>
        <source>Kivrel could not open the file %1: the file %2 is still open.</source>
        <translation>Kivrel konnte die Datei %1 nicht öffnen: Die Datei %2 ist noch geöffnet.</translation>
    </message>
    <message>
        <source>Kivrel could not read the file %1: its line %2 is longer than %3 MiB, and Kivrel reads no line that long.</source>
        <translation>Kivrel konnte die Datei %1 nicht lesen: Ihre Zeile %2 ist länger als %3 MiB, und so lange Zeilen liest Kivrel nicht.</translation>
    </message>
    <message>
        <source>Kivrel could not write the file %1: it is a folder.</source>
        <translation>Kivrel konnte die Datei %1 nicht schreiben: Sie ist ein Ordner.</translation>
    </message>
    <message>
        <source>Kivrel could not write the file %1: its folder %2 does not exist.</source>
        <translation>Kivrel konnte die Datei %1 nicht schreiben: Ihr Ordner %2 existiert nicht.</translation>
    </message>
    <message>
        <source>Kivrel tried to read a line while no file was open for reading.</source>
        <translation>Kivrel wollte eine Zeile lesen, obwohl keine Datei zum Lesen geöffnet war.</translation>
    </message>
    <message>
        <source>Kivrel could not read the file %1: it ended before the line Kivrel expected.</source>
        <translation>Kivrel konnte die Datei %1 nicht lesen: Sie endete vor der erwarteten Zeile.</translation>
    </message>
    <message>
        <source>Kivrel tried to write a line while no file was open for writing.</source>
        <translation>Kivrel wollte eine Zeile schreiben, obwohl keine Datei zum Schreiben geöffnet war.</translation>
    </message>
    <message>
        <source>Kivrel could not write the file %1: its line %2 holds &quot;%3&quot;, which DOS (code page 437) cannot hold. The file was left as it was.</source>
        <translation>Kivrel konnte die Datei %1 nicht schreiben: Ihre Zeile %2 enthält „%3“, das DOS (Codepage 437) nicht darstellen kann. Die Datei blieb unverändert.</translation>
    </message>
    <message>
        <source>Kivrel could not write the file %1: %2. The file was left as it was.</source>
        <translation>Kivrel konnte die Datei %1 nicht schreiben: %2. Die Datei blieb unverändert.</translation>
    </message>
</context>
<context>
    <name>GameInfo</name>
    <message>
        <source>The game information lists more than %1 sets; the rest is not read.</source>
        <translation>Die Spielinformationen listen mehr als %1 Sätze; der Rest wird nicht gelesen.</translation>
    </message>
    <message>
        <source>The list of clones names more than %1 sets; the rest is not read.</source>
        <translation>Die Klonliste nennt mehr als %1 Sätze; der Rest wird nicht gelesen.</translation>
    </message>
</context>
<context>
    <name>GameLaunch</name>
    <message>
        <source>%1 with the build %2</source>
        <comment>a game, the build it ran with</comment>
        <translation>%1 mit dem Build %2</translation>
    </message>
    <message>
        <source>Kivrel leaves %1 out of the build %2&apos;s launch line from now on: start the game again.</source>
        <translation>Kivrel lässt %1 ab jetzt in der Startzeile des Builds %2 weg: Starte das Spiel noch einmal.</translation>
    </message>
</context>
<context>
    <name>LaunchPlan</name>
    <message>
        <source>Kivrel cannot find the emulator %1 in %2, so it started nothing. Choose the emulator again with &quot;Set Mame Path&quot; on the System page.</source>
        <translation>Kivrel findet den Emulator %1 in %2 nicht und hat daher nichts gestartet. Wähle den Emulator auf der Seite „System“ mit „MAME-Pfad wählen“ erneut.</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(kein Name)</translation>
    </message>
    <message>
        <source>Kivrel does not know the version of the build in %1, so it gives the sound card &quot;%2&quot; as builds 0.35 and later number it: -soundcard %3 (builds up to 0.34 take -soundcard %4). Rebuild the build&apos;s list so that Kivrel learns its version.</source>
        <translation>Kivrel kennt die Version des Builds in %1 nicht und gibt die Soundkarte „%2“ daher so an, wie Builds ab 0.35 sie nummerieren: -soundcard %3 (Builds bis 0.34 nehmen -soundcard %4). Erstelle die Liste des Builds neu, damit Kivrel seine Version erfährt.</translation>
    </message>
</context>
<context>
    <name>LaunchText</name>
    <message>
        <source>Kivrel did not start the game: the ROM set name &quot;%1&quot; may hold only letters, digits and _.</source>
        <translation>Kivrel hat das Spiel nicht gestartet: Der Name des ROM-Satzes „%1“ darf nur Buchstaben, Ziffern und _ enthalten.</translation>
    </message>
    <message>
        <source>Kivrel did not start the game: the options hold a control character (%1), which DOS would read as the end of the line or of the file.</source>
        <translation>Kivrel hat das Spiel nicht gestartet: Die Optionen enthalten ein Steuerzeichen (%1), das DOS als Zeilen- oder Dateiende lesen würde.</translation>
    </message>
    <message>
        <source>Kivrel did not start the game: the options hold &quot;%1&quot;, which DOS (code page 437) cannot hold.</source>
        <translation>Kivrel hat das Spiel nicht gestartet: Die Optionen enthalten „%1“, das DOS (Codepage 437) nicht darstellen kann.</translation>
    </message>
    <message>
        <source>Kivrel did not start the game: the ROM set name and the options make %1 characters, but DOS passes at most %2 to the emulator and would drop the rest. Turn off some options and try again.</source>
        <translation>Kivrel hat das Spiel nicht gestartet: ROM-Satz und Optionen ergeben %1 Zeichen, DOS reicht aber höchstens %2 an den Emulator weiter und würde den Rest verwerfen. Schalte einige Optionen ab und versuche es erneut.</translation>
    </message>
    <message>
        <source>Kivrel left these options out of the launch script, because DOS would read &lt;, &gt;, | or % in them as a command of its own: %1.</source>
        <translation>Kivrel hat diese Optionen aus dem Startskript weggelassen, weil DOS &lt;, &gt;, | oder % darin als eigenen Befehl lesen würde: %1.</translation>
    </message>
    <message>
        <source>Kivrel left these options out of the launch script, because they hold control characters, which DOS reads as the end of a line (&lt;CR&gt;) or of the file (^Z), not as part of an option: %1.</source>
        <translation>Kivrel hat diese Optionen aus dem Startskript weggelassen, weil sie Steuerzeichen enthalten, die DOS als Zeilenende (&lt;CR&gt;) oder Dateiende (^Z) liest statt als Teil einer Option: %1.</translation>
    </message>
    <message>
        <source>Kivrel left these options out of the launch script, because they hold characters DOS (code page 437) cannot hold: %1.</source>
        <translation>Kivrel hat diese Optionen aus dem Startskript weggelassen, weil sie Zeichen enthalten, die DOS (Codepage 437) nicht darstellen kann: %1.</translation>
    </message>
    <message>
        <source>Kivrel left these options out of the launch script, because they have no value the emulator could take (none, or one the option&apos;s list does not offer): %1. Choose or type a value on the option&apos;s page and save, or correct the line.</source>
        <translation>Kivrel hat diese Optionen aus dem Startskript weggelassen, weil sie keinen Wert haben, den der Emulator annehmen könnte (keinen, oder einen, den die Liste der Option nicht anbietet): %1. Wähle oder tippe auf der Seite der Option einen Wert und speichere, oder korrigiere die Zeile.</translation>
    </message>
    <message>
        <source>The option profile still holds them.</source>
        <translation>Das Optionsprofil enthält sie weiterhin.</translation>
    </message>
</context>
<context>
    <name>Location</name>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a pipe (FIFO)</source>
        <translation>eine Pipe (FIFO)</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>ein Gerät</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>no ordinary file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>Kivrel keeps where the emulator is in %1, but that is %2, not a file: Kivrel did not read it and has not written over it. Remove it or rename it, then choose the emulator with &quot;Set Mame Path&quot; on the System page.</source>
        <translation>Kivrel speichert den Ort des Emulators in %1, doch das ist %2, keine Datei: Kivrel hat es weder gelesen noch überschrieben. Entferne oder benenne es um und wähle den Emulator dann auf der Seite „System“ mit „MAME-Pfad wählen“.</translation>
    </message>
    <message>
        <source>The location file %1 holds a line of %2 characters, too long to be a path. Choose the emulator again with &quot;Set Mame Path&quot; on the System page.</source>
        <translation>Die Ortsdatei %1 enthält eine Zeile mit %2 Zeichen, zu lang für einen Pfad. Wähle den Emulator auf der Seite „System“ mit „MAME-Pfad wählen“ erneut.</translation>
    </message>
    <message>
        <source>Kivrel did not write where the emulator is: %1 is %2, not a file, and Kivrel does not write over it. Remove it or rename it, then choose the emulator again with &quot;Set Mame Path&quot; on the System page.</source>
        <translation>Kivrel hat den Ort des Emulators nicht gespeichert: %1 ist %2, keine Datei, und Kivrel überschreibt es nicht. Entferne oder benenne es um und wähle den Emulator dann auf der Seite „System“ mit „MAME-Pfad wählen“ erneut.</translation>
    </message>
    <message>
        <source>Kivrel will use %1, but DOS can only start a program whose name has at most 8 characters, a dot and at most 3 more (such as MAME.EXE), without spaces. The game list and the games will not start until the emulator has such a name.</source>
        <translation>Kivrel verwendet %1, doch DOS startet nur Programme, deren Name höchstens 8 Zeichen, einen Punkt und höchstens 3 weitere hat (etwa MAME.EXE), ohne Leerzeichen. Spieleliste und Spiele starten erst, wenn der Emulator so einen Namen hat.</translation>
    </message>
</context>
<context>
    <name>MameCfg</name>
    <message>
        <source>Kivrel could not read the file %1: it holds bytes no text file holds (a NUL byte), so it is damaged or no configuration file.</source>
        <translation>Kivrel konnte die Datei %1 nicht lesen: Sie enthält Bytes, die keine Textdatei enthält (ein NUL-Byte), ist also beschädigt oder keine Konfigurationsdatei.</translation>
    </message>
    <message>
        <source>Kivrel could not read the file %1: it is not on drive C:.</source>
        <translation>Kivrel konnte die Datei %1 nicht lesen: Sie liegt nicht auf Laufwerk C:.</translation>
    </message>
    <message>
        <source>Kivrel did not write &quot;%1&quot; into MAME.CFG: the value holds a line break.</source>
        <translation>Kivrel hat „%1“ nicht in MAME.CFG geschrieben: Der Wert enthält einen Zeilenumbruch.</translation>
    </message>
    <message>
        <source>Kivrel did not write &quot;%1&quot; into MAME.CFG: the value holds &quot;%2&quot;, which DOS (code page 437) cannot hold.</source>
        <translation>Kivrel hat „%1“ nicht in MAME.CFG geschrieben: Der Wert enthält „%2“, das DOS (Codepage 437) nicht darstellen kann.</translation>
    </message>
    <message>
        <source>Kivrel did not change %1: it is a symbolic link, and Kivrel neither writes through a link nor replaces it. Put the file itself in the emulator&apos;s folder and try again.</source>
        <translation>Kivrel hat %1 nicht geändert: Es ist eine symbolische Verknüpfung, und Kivrel schreibt weder durch eine Verknüpfung noch ersetzt es sie. Lege die Datei selbst in den Ordner des Emulators und versuche es erneut.</translation>
    </message>
    <message>
        <source>Kivrel did not change %1: the file is read-only. Make it writable and try again; it was left as it was.</source>
        <translation>Kivrel hat %1 nicht geändert: Die Datei ist schreibgeschützt. Mache sie beschreibbar und versuche es erneut; sie blieb unverändert.</translation>
    </message>
    <message>
        <source>MAME.CFG&apos;s section [config] holds for every game, so the set %1 cannot have options of its own.</source>
        <translation>Der Abschnitt [config] der MAME.CFG gilt für jedes Spiel, daher kann der Satz %1 keine eigenen Optionen haben.</translation>
    </message>
    <message>
        <source>[%1] is one of the emulator&apos;s own sections in MAME.CFG, so the set %1 cannot have options of its own.</source>
        <translation>[%1] ist einer der eigenen Abschnitte des Emulators in MAME.CFG, daher kann der Satz %1 keine eigenen Optionen haben.</translation>
    </message>
    <message>
        <source>a space</source>
        <translation>ein Leerzeichen</translation>
    </message>
    <message>
        <source>a control character</source>
        <translation>ein Steuerzeichen</translation>
    </message>
    <message>
        <source>The emulator would not read a section of MAME.CFG named after %1 as that game&apos;s: the name holds %2, so the set cannot have options of its own.</source>
        <translation>Der Emulator würde einen nach %1 benannten Abschnitt der MAME.CFG nicht als den dieses Spiels lesen: Der Name enthält %2, daher kann der Satz keine eigenen Optionen haben.</translation>
    </message>
    <message>
        <source>DOS (code page 437) cannot write the name %1, so the set cannot have options of its own in MAME.CFG.</source>
        <translation>DOS (Codepage 437) kann den Namen %1 nicht schreiben, daher kann der Satz in MAME.CFG keine eigenen Optionen haben.</translation>
    </message>
    <message>
        <source>Kivrel changed %1, but another program wrote into the file at the same moment and changed it again since, so Kivrel could not put that program&apos;s lines back. Look at the file, and make the change again.</source>
        <translation>Kivrel hat %1 geändert, doch ein anderes Programm schrieb im selben Moment in die Datei und hat sie seither erneut geändert, sodass Kivrel die Zeilen dieses Programms nicht zurückholen konnte. Sieh dir die Datei an und nimm die Änderung noch einmal vor.</translation>
    </message>
    <message>
        <source>Kivrel changed %1, but another program kept rewriting the file while Kivrel wrote it, so what that program wrote last may be lost. Look at the file once that program has ended, and make the change again.</source>
        <translation>Kivrel hat %1 geändert, doch ein anderes Programm schrieb die Datei immer wieder neu, während Kivrel sie schrieb; was dieses Programm zuletzt schrieb, kann verloren sein. Sieh dir die Datei an, sobald das Programm beendet ist, und nimm die Änderung noch einmal vor.</translation>
    </message>
</context>
<context>
    <name>OptionPages</name>
    <message>
        <source>Without &quot;PreSelect Sound Card&quot;, Kivrel gives the emulator and DOSBox a Sound Blaster, so that no game stops at the emulator&apos;s question for a sound card.</source>
        <translation>Ohne „Soundkarte vorwählen“ gibt Kivrel dem Emulator und DOSBox einen Sound Blaster, damit kein Spiel an der Frage des Emulators nach einer Soundkarte hängen bleibt.</translation>
    </message>
</context>
<context>
    <name>OptionTable</name>
    <message>
        <source>Specify Resolution</source>
        <translation>Auflösung festlegen</translation>
    </message>
    <message>
        <source>No Scan Lines</source>
        <translation>Keine Scanlines</translation>
    </message>
    <message>
        <source>Use Line Skip </source>
        <translation>Zeilen auslassen </translation>
    </message>
    <message>
        <source>Use Column Skip</source>
        <translation>Spalten auslassen</translation>
    </message>
    <message>
        <source>Force Depth</source>
        <translation>Farbtiefe erzwingen</translation>
    </message>
    <message>
        <source>Use Tweaked Resolutions</source>
        <translation>Getunte Auflösungen</translation>
    </message>
    <message>
        <source>Use VSync</source>
        <translation>VSync verwenden</translation>
    </message>
    <message>
        <source>Use Triple Buffer</source>
        <translation>Dreifachpuffer</translation>
    </message>
    <message>
        <source>Gamma Correction</source>
        <translation>Gammakorrektur</translation>
    </message>
    <message>
        <source>Force VGA Frequency</source>
        <translation>VGA-Frequenz erzwingen</translation>
    </message>
    <message>
        <source>Unconditional VSync</source>
        <translation>VSync immer</translation>
    </message>
    <message>
        <source>Force Monitor Type</source>
        <translation>Monitortyp erzwingen</translation>
    </message>
    <message>
        <source>Offset X</source>
        <translation>Versatz X</translation>
    </message>
    <message>
        <source>Offset Y</source>
        <translation>Versatz Y</translation>
    </message>
    <message>
        <source>Force NTSC Mode/Frequencies</source>
        <translation>NTSC-Modus/-Frequenzen erzwingen</translation>
    </message>
    <message>
        <source>Rotate Image Right</source>
        <translation>Bild rechts drehen</translation>
    </message>
    <message>
        <source>Rotate Image Left</source>
        <translation>Bild links drehen</translation>
    </message>
    <message>
        <source>Flip Image X</source>
        <translation>Bild X spiegeln</translation>
    </message>
    <message>
        <source>Flip Image Y</source>
        <translation>Bild Y spiegeln</translation>
    </message>
    <message>
        <source>No Rotate</source>
        <translation>Nicht drehen</translation>
    </message>
    <message>
        <source>Disable Antialiasing</source>
        <translation>Kantenglättung aus</translation>
    </message>
    <message>
        <source>Disable Translucency</source>
        <translation>Transparenz aus</translation>
    </message>
    <message>
        <source>Beam Width</source>
        <translation>Strahlbreite</translation>
    </message>
    <message>
        <source>Vector Flicker</source>
        <translation>Vektorflimmern</translation>
    </message>
    <message>
        <source>PreSelect Sound Card</source>
        <translation>Soundkarte vorwählen</translation>
    </message>
    <message>
        <source>Specify Sample Rate</source>
        <translation>Abtastrate festlegen</translation>
    </message>
    <message>
        <source>Monoraul Sound</source>
        <translation>Mono-Ton</translation>
    </message>
    <message>
        <source>True YM3812OPL Emulation</source>
        <translation>Echte YM3812-OPL-Emulation</translation>
    </message>
    <message>
        <source>Specify Volume (dB)</source>
        <translation>Lautstärke festlegen (dB)</translation>
    </message>
    <message>
        <source>Use Joystick</source>
        <translation>Joystick verwenden</translation>
    </message>
    <message>
        <source>Use HotRod Joystick</source>
        <translation>HotRod-Joystick</translation>
    </message>
    <message>
        <source>Use HotRod SE Joystick</source>
        <translation>HotRod-SE-Joystick</translation>
    </message>
    <message>
        <source>Activate Cheats</source>
        <translation>Cheats aktivieren</translation>
    </message>
    <message>
        <source>Debug Mode</source>
        <translation>Debug-Modus</translation>
    </message>
    <message>
        <source>Enable Mouse Support</source>
        <translation>Maus aktivieren</translation>
    </message>
</context>
<context>
    <name>PlaySpeed</name>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>cycles max</source>
        <translation>Zyklen max</translation>
    </message>
    <message>
        <source>cycles auto</source>
        <translation>Zyklen auto</translation>
    </message>
    <message>
        <source>cycles %1</source>
        <translation>Zyklen %1</translation>
    </message>
    <message>
        <source>core %1</source>
        <translation>Kern %1</translation>
    </message>
    <message>
        <source>frameskip %1</source>
        <translation>Frameskip %1</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between DOSBox&apos;s settings</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>the speed, the DOSBox settings</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 (%2, %3)</source>
        <comment>the speed, the build, the DOSBox settings</comment>
        <translation>%1 (%2, %3)</translation>
    </message>
</context>
<context>
    <name>PlayerStore</name>
    <message>
        <source>Kivrel&apos;s file of your favourites and plays cannot be kept: the folder &quot;%1&quot; cannot be made. Your favourites and plays of this session are kept until Kivrel ends.</source>
        <translation>Kivrels Datei deiner Favoriten und Spielzeiten kann nicht gespeichert werden: Der Ordner „%1“ lässt sich nicht anlegen. Deine Favoriten und Spielzeiten dieser Sitzung bleiben bis zum Beenden von Kivrel erhalten.</translation>
    </message>
    <message>
        <source>Kivrel&apos;s file of your favourites and plays &quot;%1&quot; cannot be written (it is read-only, or another program holds it). What it holds is shown; your changes are kept until Kivrel ends, and written to it as soon as it can be written again.</source>
        <translation>Kivrels Datei deiner Favoriten und Spielzeiten „%1“ kann nicht geschrieben werden (sie ist schreibgeschützt oder ein anderes Programm hält sie). Ihr Inhalt wird angezeigt; deine Änderungen bleiben bis zum Beenden von Kivrel erhalten und werden hineingeschrieben, sobald das wieder geht.</translation>
    </message>
    <message>
        <source>Kivrel&apos;s file of your favourites and plays &quot;%1&quot; was made by a newer Kivrel and is left as it is. What it holds is shown; your changes are kept until Kivrel ends.</source>
        <translation>Kivrels Datei deiner Favoriten und Spielzeiten „%1“ stammt von einem neueren Kivrel und bleibt unverändert. Ihr Inhalt wird angezeigt; deine Änderungen bleiben bis zum Beenden von Kivrel erhalten.</translation>
    </message>
    <message>
        <source>Kivrel&apos;s file of your favourites and plays &quot;%1&quot; cannot be used: it is not an ordinary file. Your favourites and plays of this session are kept until Kivrel ends.</source>
        <translation>Kivrels Datei deiner Favoriten und Spielzeiten „%1“ ist nicht nutzbar: Sie ist keine gewöhnliche Datei. Deine Favoriten und Spielzeiten dieser Sitzung bleiben bis zum Beenden von Kivrel erhalten.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln favourites</source>
        <translation>
            <numerusform>%Ln Favorit</numerusform>
            <numerusform>%Ln Favoriten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln plays</source>
        <translation>
            <numerusform>%Ln Spielsitzung</numerusform>
            <numerusform>%Ln Spielsitzungen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln builds chosen for games</source>
        <translation>
            <numerusform>%Ln für Spiele gewählter Build</numerusform>
            <numerusform>%Ln für Spiele gewählte Builds</numerusform>
        </translation>
    </message>
    <message>
        <source>Kivrel&apos;s file of your favourites and plays &quot;%1&quot; is damaged and cannot be replaced. Your favourites and plays of this session are kept until Kivrel ends.</source>
        <translation>Kivrels Datei deiner Favoriten und Spielzeiten „%1“ ist beschädigt und lässt sich nicht ersetzen. Deine Favoriten und Spielzeiten dieser Sitzung bleiben bis zum Beenden von Kivrel erhalten.</translation>
    </message>
    <message>
        <source>earlier changes are still waiting</source>
        <translation>frühere Änderungen warten noch</translation>
    </message>
    <message>
        <source>your favourite mark on &quot;%1&quot;</source>
        <translation>deine Favoritenmarkierung für „%1“</translation>
    </message>
    <message>
        <source>taking the favourite mark off &quot;%1&quot;</source>
        <translation>das Entfernen der Favoritenmarkierung von „%1“</translation>
    </message>
    <message>
        <source>your play of &quot;%1&quot;</source>
        <translation>deine Spielsitzung von „%1“</translation>
    </message>
    <message>
        <source>the build you chose for &quot;%1&quot;</source>
        <translation>den Build, den du für „%1“ gewählt hast</translation>
    </message>
    <message>
        <source>Kivrel could not write %1 to &quot;%2&quot; (%3). It is kept and written with your next change or when Kivrel ends; if the file still refuses then, it is lost when Kivrel ends.</source>
        <translation>Kivrel konnte %1 nicht in „%2“ schreiben (%3). Es bleibt erhalten und wird mit deiner nächsten Änderung oder beim Beenden von Kivrel geschrieben; verweigert die Datei es dann noch immer, geht es beim Beenden verloren.</translation>
    </message>
    <message>
        <source>the DOSBox settings you gave &quot;%1&quot;</source>
        <translation>die DOSBox-Einstellungen, die du „%1“ gegeben hast</translation>
    </message>
    <message>
        <source>Kivrel&apos;s file of your favourites and plays &quot;%1&quot; was damaged. It was moved aside as &quot;%2&quot; and a new one begun with what could still be read of it: %3, %4 (%5), %6 and %7.</source>
        <translation>Kivrels Datei deiner Favoriten und Spielzeiten „%1“ war beschädigt. Sie wurde als „%2“ beiseitegelegt und eine neue mit allem begonnen, was sich noch lesen ließ: %3, %4 (%5), %6 und %7.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln of them with their measured speed</source>
        <translation>
            <numerusform>%Ln davon mit gemessener Geschwindigkeit</numerusform>
            <numerusform>%Ln davon mit gemessener Geschwindigkeit</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln games&apos; own DOSBox settings</source>
        <translation>
            <numerusform>%Ln eigene DOSBox-Einstellung eines Spiels</numerusform>
            <numerusform>%Ln eigene DOSBox-Einstellungen von Spielen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Profile</name>
    <message>
        <source>Kivrel did not save the options: the value of &quot;%1&quot; holds a line break. Take it out and save again; the option profile was left as it was.</source>
        <translation>Kivrel hat die Optionen nicht gespeichert: Der Wert von „%1“ enthält einen Zeilenumbruch. Entferne ihn und speichere erneut; das Optionsprofil blieb unverändert.</translation>
    </message>
</context>
<context>
    <name>ProgramDir</name>
    <message>
        <source>Kivrel can keep its files neither beside the program, in %1, which cannot be written, nor in %2, which could not be made or written. The options and the emulator&apos;s place will not be kept until one of them can be written.</source>
        <translation>Kivrel kann seine Dateien weder neben dem Programm ablegen, in %1, das nicht beschreibbar ist, noch in %2, das sich nicht anlegen oder beschreiben ließ. Optionen und Ort des Emulators werden erst gespeichert, wenn einer davon beschreibbar ist.</translation>
    </message>
</context>
<context>
    <name>RomCheck</name>
    <message>
        <source>%1: cannot be read</source>
        <translation>%1: nicht lesbar</translation>
    </message>
    <message>
        <source>%1\: cannot be read (%2)</source>
        <translation>%1\: nicht lesbar (%2)</translation>
    </message>
    <message>
        <source>%1\: too many files</source>
        <translation>%1\: zu viele Dateien</translation>
    </message>
    <message>
        <source>%1: the archive cannot be read (%2)</source>
        <translation>%1: das Archiv ist nicht lesbar (%2)</translation>
    </message>
    <message>
        <source>too many files</source>
        <translation>zu viele Dateien</translation>
    </message>
    <message>
        <source>a file without its size or CRC</source>
        <translation>eine Datei ohne Größe oder CRC</translation>
    </message>
    <message>
        <source>a file&apos;s size does not fit the archive</source>
        <translation>die Größe einer Datei passt nicht zum Archiv</translation>
    </message>
    <message>
        <source>%1: not found</source>
        <translation>%1: nicht gefunden</translation>
    </message>
    <message>
        <source>%1: wrong CRC (expected: %2 found: %3)</source>
        <translation>%1: falsche CRC (erwartet: %2, gefunden: %3)</translation>
    </message>
    <message>
        <source>%1: wrong size (expected: %2 found: %3)</source>
        <translation>%1: falsche Größe (erwartet: %2, gefunden: %3)</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>Gut</translation>
    </message>
    <message>
        <source>Bad</source>
        <translation>Fehlerhaft</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Fehlt</translation>
    </message>
    <message>
        <source>Bad (runs with warnings)</source>
        <translation>Fehlerhaft (läuft mit Warnungen)</translation>
    </message>
    <message>
        <source>Bad (cannot run)</source>
        <translation>Fehlerhaft (nicht lauffähig)</translation>
    </message>
</context>
<context>
    <name>Session</name>
    <message>
        <source>Kivrel cannot use the folder %1: %2. DOS could not enter it, so neither the game list nor a game would start. Move the emulator&apos;s folder, or rename it, to plain letters and digits, then choose the emulator again with &quot;Set Mame Path&quot; on the System page.</source>
        <translation>Kivrel kann den Ordner %1 nicht verwenden: %2. DOS könnte ihn nicht betreten, also würden weder die Spieleliste noch ein Spiel starten. Verschiebe den Ordner des Emulators oder benenne ihn in schlichte Buchstaben und Ziffern um, und wähle den Emulator dann auf der Seite „System“ mit „MAME-Pfad wählen“ erneut.</translation>
    </message>
    <message>
        <source>Kivrel cannot use the emulator &quot;%1&quot;: its name holds &quot;%2&quot;, which DOS reads as part of the command, not of a name. Rename the file, then choose it again with &quot;Set Mame Path&quot; on the System page.</source>
        <translation>Kivrel kann den Emulator „%1“ nicht verwenden: Sein Name enthält „%2“, das DOS als Teil des Befehls liest, nicht des Namens. Benenne die Datei um und wähle sie dann auf der Seite „System“ mit „MAME-Pfad wählen“ erneut.</translation>
    </message>
    <message>
        <source>Kivrel cannot use the emulator &quot;%1&quot;: %2. Rename it (MAME.EXE, for example), then choose it again with &quot;Set Mame Path&quot; on the System page.</source>
        <translation>Kivrel kann den Emulator „%1“ nicht verwenden: %2. Benenne ihn um (etwa in MAME.EXE) und wähle ihn dann auf der Seite „System“ mit „MAME-Pfad wählen“ erneut.</translation>
    </message>
    <message>
        <source>%1 Kivrel leaves the file as it is and starts every game with the options for all games.</source>
        <translation>%1 Kivrel lässt die Datei, wie sie ist, und startet jedes Spiel mit den Optionen für alle Spiele.</translation>
    </message>
    <message>
        <source>Kivrel has the emulator %1 on its list already, as &quot;%2&quot;. Choose another build of the emulator, in a folder of its own.</source>
        <translation>Kivrel führt den Emulator %1 bereits in seiner Liste, als „%2“. Wähle einen anderen Build des Emulators, in einem eigenen Ordner.</translation>
    </message>
</context>
<context>
    <name>StoreFile</name>
    <message>
        <source>another program holds the file</source>
        <translation>ein anderes Programm hält die Datei</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>die Datei ist schreibgeschützt</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
</context>
<context>
    <name>SupportFiles</name>
    <message>
        <source>%1 Kivrel shows nothing from it.</source>
        <translation>%1 Kivrel zeigt nichts daraus an.</translation>
    </message>
    <message>
        <source>the file</source>
        <translation>die Datei</translation>
    </message>
    <message>
        <source>Kivrel left out %1 of the lines of %2: its %3 section names more than %4 categories, more than Kivrel keeps, and the sets of the others show no category.</source>
        <translation>Kivrel hat %1 der Zeilen von %2 weggelassen: Ihr Abschnitt %3 nennt mehr als %4 Kategorien, mehr als Kivrel aufbewahrt, und die Sätze der übrigen zeigen keine Kategorie.</translation>
    </message>
    <message>
        <source>Kivrel left out %1 of the lines of %2: its %3 section names more than %4 versions, more than Kivrel keeps, and the sets of the others show no version.</source>
        <translation>Kivrel hat %1 der Zeilen von %2 weggelassen: Ihr Abschnitt %3 nennt mehr als %4 Versionen, mehr als Kivrel aufbewahrt, und die Sätze der übrigen zeigen keine Version.</translation>
    </message>
    <message>
        <source>Kivrel left out %1 of the entries of %2: it holds more than %3, more than Kivrel keeps, and the sets of those left out show no text from it.</source>
        <translation>Kivrel hat %1 der Einträge von %2 weggelassen: Die Datei enthält mehr als %3, mehr als Kivrel aufbewahrt, und die Sätze der weggelassenen zeigen keinen Text daraus.</translation>
    </message>
    <message>
        <source>Kivrel left out %1 of the sets %2 names: it names more than %3, more than Kivrel keeps, and those left out show no text from it.</source>
        <translation>Kivrel hat %1 der Sätze weggelassen, die %2 nennt: Die Datei nennt mehr als %3, mehr als Kivrel aufbewahrt, und die weggelassenen zeigen keinen Text daraus.</translation>
    </message>
    <message>
        <source>An entry of %1 names more than %2 sets on its &quot;$info=&quot; lines (its first: %3), more than Kivrel keeps: Kivrel left out the sets after its first %2, and they show no text from it.</source>
        <translation>Ein Eintrag von %1 nennt in seinen „$info=“-Zeilen mehr als %2 Sätze (sein erster: %3), mehr als Kivrel aufbewahrt: Kivrel hat die Sätze nach den ersten %2 weggelassen, und sie zeigen keinen Text daraus.</translation>
    </message>
    <message>
        <source>%4 entries of %1 name more than %2 sets on their &quot;$info=&quot; lines (the first&apos;s first: %3), more than Kivrel keeps: Kivrel left out the sets after the first %2 of each, and they show no text from it.</source>
        <translation>%4 Einträge von %1 nennen in ihren „$info=“-Zeilen mehr als %2 Sätze (der erste des ersten: %3), mehr als Kivrel aufbewahrt: Kivrel hat bei jedem die Sätze nach den ersten %2 weggelassen, und sie zeigen keinen Text daraus.</translation>
    </message>
</context>
<context>
    <name>WindowSettings</name>
    <message>
        <source>its &quot;default&quot; is &quot;%1&quot;, where Kivrel writes true or false</source>
        <translation>sein „default“ ist „%1“, wo Kivrel true oder false schreibt</translation>
    </message>
    <message>
        <source>it names no emulator</source>
        <translation>er nennt keinen Emulator</translation>
    </message>
    <message>
        <source>a build is a full DOS path on drive C: (Kivrel&apos;s C: is the root of the disk), such as C:\EMU\MAME060\MAME.EXE</source>
        <translation>ein Build ist ein vollständiger DOS-Pfad auf Laufwerk C: (Kivrels C: ist die Wurzel des Dateisystems), etwa C:\EMU\MAME060\MAME.EXE</translation>
    </message>
    <message>
        <source>it names a folder, not the emulator&apos;s file</source>
        <translation>er nennt einen Ordner, nicht die Datei des Emulators</translation>
    </message>
    <message>
        <source>its file&apos;s name holds &quot;%1&quot;, which DOS reads as part of the command</source>
        <translation>sein Dateiname enthält „%1“, das DOS als Teil des Befehls liest</translation>
    </message>
    <message>
        <source>entry %1 (&quot;%2&quot;): %3</source>
        <translation>Eintrag %1 („%2“): %3</translation>
    </message>
    <message>
        <source>Kivrel cannot use these builds of the emulator that %1 lists, and leaves them in the file as they are: %2. Correct them there, or add each build again with &quot;Add Emulator…&quot; in the File menu.</source>
        <translation>Kivrel kann diese Builds des Emulators, die %1 aufführt, nicht verwenden und lässt sie unverändert in der Datei: %2. Korrigiere sie dort oder füge jeden Build im Menü „Datei“ mit „Emulator hinzufügen…“ erneut hinzu.</translation>
    </message>
</context>
<context>
    <name>kivrel::BuildsMenus</name>
    <message>
        <source>Add Emulator…</source>
        <translation>Emulator hinzufügen…</translation>
    </message>
    <message>
        <source>Emulators…</source>
        <translation>Emulatoren…</translation>
    </message>
    <message>
        <source>Run with</source>
        <translation>Starten mit</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a build, its ROM check&apos;s result for the set</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Newest Build Where Good (now %1)</source>
        <translation>Neuester Build mit „Gut“ (jetzt %1)</translation>
    </message>
    <message>
        <source>Take the build %1 (%2) off Kivrel&apos;s list?

Its folder and its files stay as they are. The favourites and plays of its games stay and still count; the games only it lists leave the list, and the games chosen to run with it run with the newest build where they are Good.

Press OK to take it off the list, or Cancel to keep it.</source>
        <translation>Den Build %1 (%2) von Kivrels Liste nehmen?

Sein Ordner und seine Dateien bleiben, wie sie sind. Die Favoriten und Spielzeiten seiner Spiele bleiben und zählen weiter; die Spiele, die nur er listet, verschwinden aus der Liste, und die Spiele, die mit ihm starten sollten, starten mit dem neuesten Build, in dem sie „Gut“ sind.

Drücke OK, um ihn von der Liste zu nehmen, oder Abbrechen, um ihn zu behalten.</translation>
    </message>
</context>
<context>
    <name>kivrel::FilterChoice</name>
    <message>
        <source>Choose catver.ini</source>
        <translation>catver.ini wählen</translation>
    </message>
    <message>
        <source>Choose history.dat</source>
        <translation>history.dat wählen</translation>
    </message>
    <message>
        <source>Choose mameinfo.dat</source>
        <translation>mameinfo.dat wählen</translation>
    </message>
    <message>
        <source>none found</source>
        <translation>keine gefunden</translation>
    </message>
    <message>
        <source>history.dat: %1; mameinfo.dat: %2</source>
        <translation>history.dat: %1; mameinfo.dat: %2</translation>
    </message>
</context>
<context>
    <name>kivrel::FormAbout</name>
    <message>
        <source>About Kivrel</source>
        <translation>Über Kivrel</translation>
    </message>
    <message>
        <source>Kivrel v1.0</source>
        <translation>Kivrel v1.0</translation>
    </message>
    <message>
        <source>A front end for the DOS build</source>
        <translation>Ein Frontend für die DOS-Version</translation>
    </message>
    <message>
        <source>of the MAME arcade emulator</source>
        <translation>des Arcade-Emulators MAME</translation>
    </message>
    <message>
        <source>Runs the emulator through</source>
        <translation>Startet den Emulator über</translation>
    </message>
    <message>
        <source>a DOS command interpreter</source>
        <translation>einen DOS-Befehlsinterpreter</translation>
    </message>
    <message>
        <source>Written with C++ and Qt</source>
        <translation>Geschrieben mit C++ und Qt</translation>
    </message>
    <message>
        <source>by the Kivrel team</source>
        <translation>vom Kivrel-Team</translation>
    </message>
    <message>
        <source>Done!</source>
        <translation>Fertig!</translation>
    </message>
</context>
<context>
    <name>kivrel::FormBuilds</name>
    <message>
        <source>Emulators</source>
        <translation>Emulatoren</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Listing made</source>
        <translation>Liste erstellt</translation>
    </message>
    <message>
        <source>Options it does not know</source>
        <translation>Unbekannte Optionen</translation>
    </message>
    <message>
        <source>Make Default</source>
        <translation>Zum Standard machen</translation>
    </message>
    <message>
        <source>Rebuild List</source>
        <translation>Liste neu erstellen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>The default build: the one the location file names</source>
        <translation>Der Standard-Build: der, den die Ortsdatei nennt</translation>
    </message>
    <message>
        <source>not yet</source>
        <translation>noch nicht</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>Its version, until you give it a name</source>
        <translation>Seine Version, bis du ihm einen Namen gibst</translation>
    </message>
    <message>
        <source>As you typed it; clear it to take the one the emulator prints</source>
        <translation>Wie du sie eingetippt hast; leere das Feld, um die zu nehmen, die der Emulator ausgibt</translation>
    </message>
    <message>
        <source>As the emulator printed it; type another if it is wrong</source>
        <translation>Wie der Emulator sie ausgegeben hat; tippe eine andere ein, falls sie falsch ist</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Forget Refused Options</source>
        <translation>Abgelehnte Optionen vergessen</translation>
    </message>
    <message>
        <source>The options this build refused go on its launch line again</source>
        <translation>Die Optionen, die dieser Build abgelehnt hat, kommen wieder in seine Startzeile</translation>
    </message>
    <message>
        <source>%1 has refused no option.</source>
        <translation>%1 hat keine Option abgelehnt.</translation>
    </message>
    <message>
        <source>%1 refused %2: left off its launch line.</source>
        <translation>%1 hat %2 abgelehnt: aus seiner Startzeile weggelassen.</translation>
    </message>
</context>
<context>
    <name>kivrel::FormMain</name>
    <message>
        <source>Any</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Choose Your MAME Executable</source>
        <translation>Wähle deine MAME-Programmdatei</translation>
    </message>
    <message>
        <source>The marks before a title: a green circle, Good; a red triangle, Bad; a grey hollow square, Missing; a star, a favourite.</source>
        <translation>Die Zeichen vor einem Titel: ein grüner Kreis, Gut; ein rotes Dreieck, Fehlerhaft; ein graues leeres Quadrat, Fehlt; ein Stern, ein Favorit.</translation>
    </message>
    <message>
        <source>Games</source>
        <translation>Spiele</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Video Configuration</source>
        <translation>Video-Einstellungen</translation>
    </message>
    <message>
        <source>  Advanced</source>
        <translation>  Erweitert</translation>
    </message>
    <message>
        <source>Video Confiuration - Advanced</source>
        <translation>Video-Einstellungen – Erweitert</translation>
    </message>
    <message>
        <source>  Vectors</source>
        <translation>  Vektoren</translation>
    </message>
    <message>
        <source>Video Configuration - Vectors</source>
        <translation>Video-Einstellungen – Vektoren</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Audio Configuration</source>
        <translation>Audio-Einstellungen</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>Control Configuration</source>
        <translation>Steuerungs-Einstellungen</translation>
    </message>
    <message>
        <source>Miscellaneous</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Miscellaneous Configuration</source>
        <translation>Sonstige Einstellungen</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>System Configuration</source>
        <translation>System-Einstellungen</translation>
    </message>
    <message>
        <source>Kivrel MSG!</source>
        <translation>Kivrel-Meldung!</translation>
    </message>
    <message>
        <source>Kivrel</source>
        <translation>Kivrel</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>Show All ROMs</source>
        <translation>Alle ROMs zeigen</translation>
    </message>
    <message>
        <source>Show Available ROMs</source>
        <translation>Vorhandene ROMs zeigen</translation>
    </message>
    <message>
        <source>Rebuild List</source>
        <translation>Liste neu erstellen</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>Vorhanden:</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Gesamt:</translation>
    </message>
    <message>
        <source>Current ROMSet Name:</source>
        <translation>Aktueller ROM-Satz:</translation>
    </message>
    <message>
        <source>Current Game Name:</source>
        <translation>Aktuelles Spiel:</translation>
    </message>
    <message>
        <source>Show Working ROMs</source>
        <translation>Funktionierende ROMs zeigen</translation>
    </message>
    <message>
        <source>Show Favourites</source>
        <translation>Favoriten zeigen</translation>
    </message>
    <message>
        <source>as for all games</source>
        <translation>wie für alle Spiele</translation>
    </message>
    <message>
        <source>Options for:</source>
        <translation>Optionen für:</translation>
    </message>
    <message>
        <source>Options for</source>
        <translation>Optionen für</translation>
    </message>
    <message>
        <source>All games</source>
        <translation>Alle Spiele</translation>
    </message>
    <message>
        <source>This game</source>
        <translation>Dieses Spiel</translation>
    </message>
    <message>
        <source>Reset to all games</source>
        <translation>Auf alle Spiele zurücksetzen</translation>
    </message>
    <message>
        <source>The options of this page hold for this game as for all games again</source>
        <translation>Die Optionen dieser Seite gelten für dieses Spiel wieder wie für alle Spiele</translation>
    </message>
    <message>
        <source>This game (%1)</source>
        <translation>Dieses Spiel (%1)</translation>
    </message>
    <message>
        <source>This game&apos;s own, from MAME.CFG&apos;s [%1] section</source>
        <translation>Eigener Wert dieses Spiels, aus dem Abschnitt [%1] der MAME.CFG</translation>
    </message>
    <message>
        <source>%1: MAME.CFG cannot hold it for one game</source>
        <translation>%1: MAME.CFG kann das nicht für ein einzelnes Spiel halten</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>&amp;Laden</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Export My Games…</source>
        <translation>Meine Spiele &amp;exportieren…</translation>
    </message>
    <message>
        <source>Export &amp;ROM List…</source>
        <translation>&amp;ROM-Liste exportieren…</translation>
    </message>
    <message>
        <source>&amp;Add Emulator…</source>
        <translation>Emulator &amp;hinzufügen…</translation>
    </message>
    <message>
        <source>E&amp;mulators…</source>
        <translation>E&amp;mulatoren…</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Run Game</source>
        <translation>Spiel &amp;starten</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>&amp;Vollbild</translation>
    </message>
    <message>
        <source>&amp;Game</source>
        <translation>S&amp;piel</translation>
    </message>
    <message>
        <source>&amp;Random Game</source>
        <translation>&amp;Zufälliges Spiel</translation>
    </message>
    <message>
        <source>Run &amp;with</source>
        <translation>Starten &amp;mit</translation>
    </message>
    <message>
        <source>&amp;Favourite</source>
        <translation>&amp;Favorit</translation>
    </message>
    <message>
        <source>Show A&amp;ll ROMs</source>
        <translation>A&amp;lle ROMs zeigen</translation>
    </message>
    <message>
        <source>Show Available R&amp;OMs</source>
        <translation>V&amp;orhandene ROMs zeigen</translation>
    </message>
    <message>
        <source>Show &amp;Working ROMs</source>
        <translation>&amp;Funktionierende ROMs zeigen</translation>
    </message>
    <message>
        <source>Show Favo&amp;urites</source>
        <translation>Fa&amp;voriten zeigen</translation>
    </message>
    <message>
        <source>Re&amp;build List</source>
        <translation>Liste neu &amp;erstellen</translation>
    </message>
    <message>
        <source>Favouri&amp;te</source>
        <translation>Favori&amp;t</translation>
    </message>
    <message>
        <source>catver.&amp;ini…</source>
        <translation>catver.&amp;ini…</translation>
    </message>
    <message>
        <source>Set &amp;Mame Path</source>
        <translation>&amp;MAME-Pfad wählen</translation>
    </message>
    <message>
        <source>Save &amp;Config</source>
        <translation>&amp;Optionen speichern</translation>
    </message>
    <message>
        <source>Make &amp;Default</source>
        <translation>Zum &amp;Standard machen</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>Ent&amp;fernen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Schl&amp;ießen</translation>
    </message>
    <message>
        <source>&amp;Done!</source>
        <translation>&amp;Fertig!</translation>
    </message>
    <message>
        <source>The emulator needs CWSDPMI.EXE in its folder.</source>
        <translation>Der Emulator braucht CWSDPMI.EXE in seinem Ordner.</translation>
    </message>
    <message>
        <source>DOSBox found no emulator %1 in %2. Choose it again with &quot;Set Mame Path&quot; on the System page.</source>
        <translation>DOSBox fand in %2 keinen Emulator %1. Wähle ihn auf der Seite „System“ mit „MAME-Pfad wählen“ erneut.</translation>
    </message>
    <message>
        <source>Check on the System page that the emulator&apos;s path is right.</source>
        <translation>Prüfe auf der Seite „System“, ob der Pfad des Emulators stimmt.</translation>
    </message>
    <message>
        <source>The emulator did not list its games; the game list file QZFLIST.MGL holds its message instead, below. %1 Then press &quot;Rebuild List&quot;.</source>
        <translation>Der Emulator hat seine Spiele nicht aufgelistet; die Spielelistendatei QZFLIST.MGL enthält stattdessen seine Meldung, unten. %1 Drücke dann „Liste neu erstellen“.</translation>
    </message>
    <message>
        <source>It appears you have never run Kivrel before. You will now be prompted to set up the program.</source>
        <translation>Du hast Kivrel offenbar noch nie gestartet. Du wirst jetzt durch die Einrichtung geführt.</translation>
    </message>
    <message>
        <source>%1

Press OK to start the game all the same, or Cancel to leave it.</source>
        <translation>%1

Drücke OK, um das Spiel trotzdem zu starten, oder Abbrechen, um es zu lassen.</translation>
    </message>
    <message>
        <source>None Selected</source>
        <translation>Keine Auswahl</translation>
    </message>
    <message>
        <source>Kivrel cannot make the game list: no emulator has been chosen yet. Choose it with &quot;Set Mame Path&quot; on the System page, then press &quot;Rebuild List&quot;.</source>
        <translation>Kivrel kann die Spieleliste nicht erstellen: Es wurde noch kein Emulator gewählt. Wähle ihn auf der Seite „System“ mit „MAME-Pfad wählen“ und drücke dann „Liste neu erstellen“.</translation>
    </message>
    <message>
        <source>ReBuilding List!</source>
        <translation>Liste wird neu erstellt!</translation>
    </message>
    <message>
        <source>The emulator is making the game list. Kivrel lists the games when it is done.</source>
        <translation>Der Emulator erstellt die Spieleliste. Kivrel listet die Spiele, sobald er fertig ist.</translation>
    </message>
    <message numerus="yes">
        <source>The emulator was still making the game list after %n seconds, so the list may be incomplete. Press &quot;Rebuild List&quot; again once the emulator&apos;s window has closed.</source>
        <translation>
            <numerusform>Der Emulator erstellte nach %n Sekunde noch immer die Spieleliste, daher ist die Liste womöglich unvollständig. Drücke erneut „Liste neu erstellen“, sobald sich das Fenster des Emulators geschlossen hat.</numerusform>
            <numerusform>Der Emulator erstellte nach %n Sekunden noch immer die Spieleliste, daher ist die Liste womöglich unvollständig. Drücke erneut „Liste neu erstellen“, sobald sich das Fenster des Emulators geschlossen hat.</numerusform>
        </translation>
    </message>
    <message>
        <source>Kivrel stopped waiting for the emulator to make the game list, so the list may be incomplete. Press &quot;Rebuild List&quot; again once the emulator&apos;s window has closed.</source>
        <translation>Kivrel hat aufgehört, auf die Spieleliste des Emulators zu warten, daher ist die Liste womöglich unvollständig. Drücke erneut „Liste neu erstellen“, sobald sich das Fenster des Emulators geschlossen hat.</translation>
    </message>
    <message numerus="yes">
        <source>The emulator did not write the game list QZFLIST.MGL in %1, although Kivrel started MAKELIST.BAT %n times through %3. %2 Check on the System page that the emulator&apos;s path is right, that the emulator starts from MAKELIST.BAT in that folder, and that the folder can be written; then press &quot;Rebuild List&quot;.</source>
        <translation>
            <numerusform>Der Emulator hat die Spieleliste QZFLIST.MGL in %1 nicht geschrieben, obwohl Kivrel MAKELIST.BAT %n-mal über %3 gestartet hat. %2 Prüfe auf der Seite „System“, ob der Pfad des Emulators stimmt, ob der Emulator aus MAKELIST.BAT in diesem Ordner startet und ob der Ordner beschreibbar ist; drücke dann „Liste neu erstellen“.</numerusform>
            <numerusform>Der Emulator hat die Spieleliste QZFLIST.MGL in %1 nicht geschrieben, obwohl Kivrel MAKELIST.BAT %n-mal über %3 gestartet hat. %2 Prüfe auf der Seite „System“, ob der Pfad des Emulators stimmt, ob der Emulator aus MAKELIST.BAT in diesem Ordner startet und ob der Ordner beschreibbar ist; drücke dann „Liste neu erstellen“.</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop waiting</source>
        <translation>Nicht mehr warten</translation>
    </message>
    <message>
        <source>Checking ROMs: %1 of %2</source>
        <translation>ROMs werden geprüft: %1 von %2</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>once</source>
        <translation>einmal</translation>
    </message>
    <message numerus="yes">
        <source>%n times</source>
        <comment>played</comment>
        <translation>
            <numerusform>%n-mal</numerusform>
            <numerusform>%n-mal</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 Std. %2 Min.</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 Min.</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 Sek.</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>how often a game was played, how long in all</comment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Not checked yet</source>
        <translation>Noch nicht geprüft</translation>
    </message>
    <message>
        <source>Not possible: this emulator does not list its ROM files</source>
        <translation>Nicht möglich: Dieser Emulator listet seine ROM-Dateien nicht auf</translation>
    </message>
    <message>
        <source>Unknown until &quot;Rebuild List&quot; has asked the emulator</source>
        <translation>Unbekannt, bis „Liste neu erstellen“ den Emulator gefragt hat</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a parent&apos;s title and its ROM set</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Unknown: the emulator&apos;s answer could not be read</source>
        <translation>Unbekannt: Die Antwort des Emulators ließ sich nicht lesen</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>a ROM check&apos;s result: its problems</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>own (%1)</source>
        <translation>eigene (%1)</translation>
    </message>
    <message>
        <source>Its own values in MAME.CFG&apos;s [%1] section</source>
        <translation>Eigene Werte im Abschnitt [%1] der MAME.CFG</translation>
    </message>
    <message>
        <source>Kivrel did not start %1: the emulator cannot run it, as files it needs are missing: %2.</source>
        <translation>Kivrel hat %1 nicht gestartet: Der Emulator kann es nicht ausführen, weil benötigte Dateien fehlen: %2.</translation>
    </message>
    <message>
        <source>The ROM check found the files of %1 bad: %2. The emulator will warn that the game might not run correctly, wait for a key and run it.

Press OK to start it all the same, or Cancel to leave it.</source>
        <translation>Die ROM-Prüfung fand die Dateien von %1 fehlerhaft: %2. Der Emulator wird warnen, dass das Spiel womöglich nicht richtig läuft, auf eine Taste warten und es dann starten.

Drücke OK, um es trotzdem zu starten, oder Abbrechen, um es zu lassen.</translation>
    </message>
    <message>
        <source>Filters on</source>
        <translation>Filter aktiv</translation>
    </message>
    <message>
        <source>A filter of the Filters tab narrows the list; &quot;All Any&quot; there clears them.</source>
        <translation>Ein Filter auf der Registerkarte „Filter“ schränkt die Liste ein; „Alle auf „Alle““ dort hebt sie auf.</translation>
    </message>
    <message>
        <source>%1 started.</source>
        <translation>%1 gestartet.</translation>
    </message>
    <message>
        <source>%1 did not start.</source>
        <translation>%1 wurde nicht gestartet.</translation>
    </message>
    <message>
        <source>%1 ended.</source>
        <translation>%1 beendet.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Nothing matches &quot;%1&quot;.</source>
        <translation>Nichts passt zu „%1“.</translation>
    </message>
    <message>
        <source>No games listed yet: &quot;Rebuild List&quot; asks the emulator for them.</source>
        <translation>Noch keine Spiele gelistet: „Liste neu erstellen“ fragt den Emulator danach.</translation>
    </message>
    <message>
        <source>No game passes the filters: &quot;All Any&quot; on the Filters tab clears them.</source>
        <translation>Kein Spiel passt zu den Filtern: „Alle auf „Alle““ auf der Registerkarte „Filter“ hebt sie auf.</translation>
    </message>
    <message>
        <source>No favourites yet: mark a game with Favourite or Ctrl+D.</source>
        <translation>Noch keine Favoriten: Markiere ein Spiel mit „Favorit“ oder Strg+D.</translation>
    </message>
    <message>
        <source>No game&apos;s ROM set is in the emulator&apos;s ROMS folder.</source>
        <translation>Der ROMS-Ordner des Emulators enthält keinen ROM-Satz eines gelisteten Spiels.</translation>
    </message>
    <message>
        <source>No game is known to work yet.</source>
        <translation>Noch ist kein Spiel als funktionierend bekannt.</translation>
    </message>
    <message>
        <source>No games listed.</source>
        <translation>Keine Spiele gelistet.</translation>
    </message>
    <message>
        <source>No game is selected: choose one in the list first.</source>
        <translation>Kein Spiel ausgewählt: Wähle zuerst eines in der Liste.</translation>
    </message>
    <message>
        <source>No game to run. %1</source>
        <translation>Kein Spiel zum Starten. %1</translation>
    </message>
    <message>
        <source>%1 cannot be run: its ROM set %2 is not in the emulator&apos;s ROMS folder.</source>
        <translation>%1 kann nicht gestartet werden: Sein ROM-Satz %2 liegt nicht im ROMS-Ordner des Emulators.</translation>
    </message>
    <message>
        <source>The ROM check is done.</source>
        <translation>Die ROM-Prüfung ist fertig.</translation>
    </message>
    <message numerus="yes">
        <source>%n game listed.</source>
        <translation>
            <numerusform>%n Spiel gelistet.</numerusform>
            <numerusform>%n Spiele gelistet.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n games listed.</source>
        <translation>
            <numerusform>%n Spiel gelistet.</numerusform>
            <numerusform>%n Spiele gelistet.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The game list is rebuilt: %n game.</source>
        <translation>
            <numerusform>Die Spieleliste ist neu erstellt: %n Spiel.</numerusform>
            <numerusform>Die Spieleliste ist neu erstellt: %n Spiele.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The game list is rebuilt: %n games.</source>
        <translation>
            <numerusform>Die Spieleliste ist neu erstellt: %n Spiel.</numerusform>
            <numerusform>Die Spieleliste ist neu erstellt: %n Spiele.</numerusform>
        </translation>
    </message>
    <message>
        <source>This game (%1, in %2)</source>
        <translation>Dieses Spiel (%1, in %2)</translation>
    </message>
    <message>
        <source>Choose a value: this game&apos;s own is written once chosen</source>
        <translation>Wähle einen Wert: Der eigene Wert dieses Spiels wird geschrieben, sobald er gewählt ist</translation>
    </message>
    <message>
        <source>&amp;Forget Refused Options</source>
        <translation>Abgelehnte Optionen &amp;vergessen</translation>
    </message>
    <message>
        <source>&amp;history.dat…</source>
        <translation>&amp;history.dat…</translation>
    </message>
    <message>
        <source>mamei&amp;nfo.dat…</source>
        <translation>mamei&amp;nfo.dat…</translation>
    </message>
</context>
<context>
    <name>kivrel::FullScreenView</name>
    <message>
        <source>ROM set:</source>
        <translation>ROM-Satz:</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>Vorhanden:</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Kivrel</source>
        <translation>Kivrel</translation>
    </message>
    <message>
        <source>Games</source>
        <translation>Spiele</translation>
    </message>
    <message>
        <source>Press A or Enter to close.</source>
        <translation>Zum Schließen A oder Enter drücken.</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>%1  ·  Players: %2</source>
        <comment>the games shown, the players the filter asks for</comment>
        <translation>%1  ·  Spieler: %2</translation>
    </message>
    <message>
        <source>%1  ·  filtered</source>
        <comment>the games shown</comment>
        <translation>%1  ·  gefiltert</translation>
    </message>
    <message>
        <source>Find: %1   %2</source>
        <translation>Suche: %1   %2</translation>
    </message>
    <message>
        <source>Enter: run   Esc: back   Up, Down: move   letters: find   Ctrl+R: random   Ctrl+P: players</source>
        <translation>Enter: starten   Esc: zurück   Auf, Ab: bewegen   Buchstaben: suchen   Strg+R: Zufall   Strg+P: Spieler</translation>
    </message>
</context>
<context>
    <name>kivrel::GameDetailsPanel</name>
    <message>
        <source>Year:</source>
        <translation>Jahr:</translation>
    </message>
    <message>
        <source>Manufacturer:</source>
        <translation>Hersteller:</translation>
    </message>
    <message>
        <source>Clone of:</source>
        <translation>Klon von:</translation>
    </message>
    <message>
        <source>Driver:</source>
        <translation>Treiber:</translation>
    </message>
    <message>
        <source>ROM check:</source>
        <translation>ROM-Prüfung:</translation>
    </message>
    <message>
        <source>Played:</source>
        <translation>Gespielt:</translation>
    </message>
    <message>
        <source>Last played:</source>
        <translation>Zuletzt gespielt:</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>Players:</source>
        <translation>Spieler:</translation>
    </message>
    <message>
        <source>Players</source>
        <translation>Spieler</translation>
    </message>
    <message>
        <source>Controls:</source>
        <translation>Steuerung:</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>Screen:</source>
        <translation>Bildschirm:</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Bildschirm</translation>
    </message>
    <message>
        <source>Year from</source>
        <translation>Jahr von</translation>
    </message>
    <message>
        <source>Year to</source>
        <translation>Jahr bis</translation>
    </message>
    <message>
        <source>Manufacturer</source>
        <translation>Hersteller</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Kategorie:</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Show Working ROMs</source>
        <translation>Funktionierende ROMs zeigen</translation>
    </message>
    <message>
        <source>Show Favourites</source>
        <translation>Favoriten zeigen</translation>
    </message>
    <message>
        <source>Order:</source>
        <translation>Reihenfolge:</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Reihenfolge</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Most played</source>
        <translation>Meistgespielt</translation>
    </message>
    <message>
        <source>Last played</source>
        <translation>Zuletzt gespielt</translation>
    </message>
    <message>
        <source>Favourite</source>
        <translation>Favorit</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Details page</source>
        <translation>Detailseite</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Geschichte</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>No history known for this game.</source>
        <translation>Zu diesem Spiel ist keine Geschichte bekannt.</translation>
    </message>
    <message>
        <source>A game Kivrel has no information on is not listed while this filter is set.</source>
        <translation>Ein Spiel, über das Kivrel nichts weiß, wird nicht gelistet, solange dieser Filter gesetzt ist.</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Vertikal</translation>
    </message>
    <message>
        <source>Hide mature</source>
        <translation>Nicht jugendfrei ausblenden</translation>
    </message>
    <message>
        <source>Leaves out the titles catver.ini marks as mature.</source>
        <translation>Blendet die Titel aus, die catver.ini als nicht jugendfrei markiert.</translation>
    </message>
    <message>
        <source>catver.ini…</source>
        <translation>catver.ini…</translation>
    </message>
    <message>
        <source>Choose the catver.ini the categories are read from.</source>
        <translation>Wähle die catver.ini, aus der die Kategorien gelesen werden.</translation>
    </message>
    <message>
        <source>All Any</source>
        <translation>Alle auf „Alle“</translation>
    </message>
    <message>
        <source>Sets every filter back to Any.</source>
        <translation>Setzt jeden Filter auf „Alle“ zurück.</translation>
    </message>
    <message>
        <source>no picture</source>
        <translation>kein Bild</translation>
    </message>
    <message>
        <source>to</source>
        <comment>the year filter: from one year to another</comment>
        <translation>bis</translation>
    </message>
    <message>
        <source>The categories of catver.ini, beside the emulator or chosen with &quot;catver.ini…&quot;. %1</source>
        <translation>Die Kategorien der catver.ini, neben dem Emulator oder mit „catver.ini…“ gewählt. %1</translation>
    </message>
    <message>
        <source>not measured yet</source>
        <translation>noch nicht gemessen</translation>
    </message>
    <message>
        <source>own (%1)</source>
        <translation>eigene (%1)</translation>
    </message>
    <message>
        <source>as for all games (%1)</source>
        <translation>wie für alle Spiele (%1)</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>Tempo:</translation>
    </message>
    <message>
        <source>DOSBox:</source>
        <translation>DOSBox:</translation>
    </message>
    <message>
        <source>Slowest first</source>
        <translation>Langsamste zuerst</translation>
    </message>
    <message>
        <source>Runs slowly</source>
        <translation>Läuft langsam</translation>
    </message>
    <message>
        <source>Lists only the games whose last play measured less than %1 of full speed.</source>
        <translation>Listet nur die Spiele, deren letzte Spielsitzung weniger als %1 der vollen Geschwindigkeit maß.</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine Angabe</translation>
    </message>
    <message>
        <source>history.dat…</source>
        <translation>history.dat…</translation>
    </message>
    <message>
        <source>Choose the history.dat the histories are read from.</source>
        <translation>Wähle die history.dat, aus der die Geschichten gelesen werden.</translation>
    </message>
    <message>
        <source>mameinfo.dat…</source>
        <translation>mameinfo.dat…</translation>
    </message>
    <message>
        <source>Choose the mameinfo.dat the histories are read from where history.dat has none.</source>
        <translation>Wähle die mameinfo.dat, aus der die Geschichten gelesen werden, wo history.dat keine hat.</translation>
    </message>
</context>
<context>
    <name>kivrel::GameDosBoxSettings</name>
    <message>
        <source>DOSBox for this game:</source>
        <translation>DOSBox für dieses Spiel:</translation>
    </message>
    <message>
        <source>Cycles:</source>
        <translation>Zyklen:</translation>
    </message>
    <message>
        <source>DOSBox cycles</source>
        <translation>DOSBox-Zyklen</translation>
    </message>
    <message>
        <source>max</source>
        <translation>max</translation>
    </message>
    <message>
        <source>auto</source>
        <translation>auto</translation>
    </message>
    <message>
        <source>fixed</source>
        <translation>fest</translation>
    </message>
    <message>
        <source>Fixed cycles</source>
        <translation>Feste Zyklen</translation>
    </message>
    <message>
        <source>Instructions a millisecond: the fewest that run the game at full speed keep its sound whole.</source>
        <translation>Befehle pro Millisekunde: Die wenigsten, mit denen das Spiel in voller Geschwindigkeit läuft, halten seinen Ton sauber.</translation>
    </message>
    <message>
        <source>Core:</source>
        <translation>Kern:</translation>
    </message>
    <message>
        <source>DOSBox core</source>
        <translation>DOSBox-Kern</translation>
    </message>
    <message>
        <source>Frameskip:</source>
        <translation>Frameskip:</translation>
    </message>
    <message>
        <source>Frameskip</source>
        <translation>Frameskip</translation>
    </message>
    <message>
        <source>the emulator&apos;s own</source>
        <translation>die des Emulators</translation>
    </message>
    <message>
        <source>This game&apos;s own, with the build it runs with</source>
        <translation>Eigene dieses Spiels, mit dem Build, mit dem es läuft</translation>
    </message>
    <message>
        <source>as for all games</source>
        <translation>wie für alle Spiele</translation>
    </message>
    <message>
        <source>Choose &quot;This game&quot; under &quot;Options for:&quot; to give the selected game its own DOSBox settings.</source>
        <translation>Wähle unter „Optionen für:“ „Dieses Spiel“, um dem gewählten Spiel eigene DOSBox-Einstellungen zu geben.</translation>
    </message>
</context>
<context>
    <name>kivrel::GameFind</name>
    <message>
        <source>Find game</source>
        <translation>Spiel suchen</translation>
    </message>
    <message>
        <source>%1 of %2 shown</source>
        <translation>%1 von %2 angezeigt</translation>
    </message>
</context>
<context>
    <name>kivrel::GameLaunch</name>
    <message>
        <source>Kivrel did not start the game: the emulator keeps its files in %1, which is not there, and Kivrel could not make it. Make the emulator&apos;s folder writable, or make the folder yourself, and start the game again.</source>
        <translation>Kivrel hat das Spiel nicht gestartet: Der Emulator legt seine Dateien in %1 ab, das es nicht gibt, und Kivrel konnte es nicht anlegen. Mache den Ordner des Emulators beschreibbar oder lege den Ordner selbst an und starte das Spiel erneut.</translation>
    </message>
    <message>
        <source>%1 did not start: &quot;Use VSync&quot; is on, and the emulator could not start its video, most likely because it measured DOSBox&apos;s screen rate, which is not a rate it can keep to. Turn off &quot;Use VSync&quot; on the Video page and start the game again. The emulator said:</source>
        <translation>%1 ist nicht gestartet: „VSync verwenden“ ist an, und der Emulator konnte seine Grafik nicht starten, vermutlich weil er die Bildwiederholrate von DOSBox gemessen hat, die er nicht halten kann. Schalte „VSync verwenden“ auf der Seite „Video“ ab und starte das Spiel erneut. Der Emulator meldete:</translation>
    </message>
</context>
<context>
    <name>kivrel::GameModel</name>
    <message>
        <source>%1, %2, favourite</source>
        <translation>%1, %2, Favorit</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1, favourite</source>
        <translation>%1, Favorit</translation>
    </message>
</context>
<context>
    <name>kivrel::MainMenus</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Export My Games…</source>
        <translation>Meine Spiele exportieren…</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Run Game</source>
        <translation>Spiel starten</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>Random Game</source>
        <translation>Zufälliges Spiel</translation>
    </message>
</context>
<context>
    <name>kivrel::MessageText</name>
    <message>
        <source>The emulator&apos;s words</source>
        <translation>Die Worte des Emulators</translation>
    </message>
</context>
<context>
    <name>kivrel::PlayerList</name>
    <message>
        <source>Favourite</source>
        <translation>Favorit</translation>
    </message>
    <message>
        <source>Export My Games</source>
        <translation>Meine Spiele exportieren</translation>
    </message>
    <message>
        <source>My Games.csv</source>
        <translation>Meine Spiele.csv</translation>
    </message>
    <message>
        <source>Kivrel wrote your games to %1.</source>
        <translation>Kivrel hat deine Spiele nach %1 geschrieben.</translation>
    </message>
</context>
<context>
    <name>kivrel::RomListExport</name>
    <message>
        <source>Export ROM List…</source>
        <translation>ROM-Liste exportieren…</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Export ROM List</source>
        <translation>ROM-Liste exportieren</translation>
    </message>
    <message>
        <source>The ROM list of which build?</source>
        <translation>Die ROM-Liste welches Builds?</translation>
    </message>
    <message>
        <source>Kivrel knows no ROM files of the sets of the build %1 yet, so there is no ROM list to export. Choose &quot;Rebuild List&quot; for it in &quot;Emulators…&quot;: it asks the emulator for its game information.</source>
        <translation>Kivrel kennt noch keine ROM-Dateien der Sätze des Builds %1, daher gibt es keine ROM-Liste zum Exportieren. Wähle dafür in „Emulatoren…“ „Liste neu erstellen“: Das fragt den Emulator nach seinen Spielinformationen.</translation>
    </message>
    <message>
        <source>Kivrel knows no ROM files of this emulator&apos;s sets yet, so there is no ROM list to export. Choose &quot;Rebuild List&quot; on the Games page: it asks the emulator for its game information.</source>
        <translation>Kivrel kennt noch keine ROM-Dateien der Sätze dieses Emulators, daher gibt es keine ROM-Liste zum Exportieren. Wähle auf der Seite „Spiele“ „Liste neu erstellen“: Das fragt den Emulator nach seinen Spielinformationen.</translation>
    </message>
    <message>
        <source>clrmamepro DAT (*.dat)</source>
        <translation>clrmamepro-DAT (*.dat)</translation>
    </message>
    <message>
        <source>Logiqx XML (*.xml)</source>
        <translation>Logiqx-XML (*.xml)</translation>
    </message>
    <message>
        <source>Kivrel&apos;s database holds no ROM files of this emulator&apos;s sets, so no ROM list was written. Choose &quot;Rebuild List&quot; on the Games page, then export again.</source>
        <translation>Kivrels Datenbank enthält keine ROM-Dateien der Sätze dieses Emulators, daher wurde keine ROM-Liste geschrieben. Wähle auf der Seite „Spiele“ „Liste neu erstellen“ und exportiere dann erneut.</translation>
    </message>
    <message>
        <source>Kivrel wrote the ROM list to %1.</source>
        <translation>Kivrel hat die ROM-Liste nach %1 geschrieben.</translation>
    </message>
    <message>
        <source>Kivrel wrote the ROM list of the build %1 to %2.</source>
        <translation>Kivrel hat die ROM-Liste des Builds %1 nach %2 geschrieben.</translation>
    </message>
</context>
<context>
    <name>kivrel::Session</name>
    <message>
        <source>Kivrel did not start %1: the emulator in %2 does not list it, and would start another game of a similar name in its place.</source>
        <translation>Kivrel hat %1 nicht gestartet: Der Emulator in %2 listet es nicht und würde stattdessen ein anderes Spiel mit ähnlichem Namen starten.</translation>
    </message>
    <message numerus="yes">
        <source>%1 now runs with %2. Its own options (%n) stay in the MAME.CFG of %3, which %2 does not read: it starts with the options for all games, and what you set for it under &quot;This game&quot; now goes into the MAME.CFG of %2.</source>
        <translation>
            <numerusform>%1 läuft jetzt mit %2. Seine eigene Option (%n) bleibt in der MAME.CFG von %3, die %2 nicht liest: Es startet mit den Optionen für alle Spiele, und was du unter „Dieses Spiel“ dafür einstellst, kommt jetzt in die MAME.CFG von %2.</numerusform>
            <numerusform>%1 läuft jetzt mit %2. Seine eigenen Optionen (%n) bleiben in der MAME.CFG von %3, die %2 nicht liest: Es startet mit den Optionen für alle Spiele, und was du unter „Dieses Spiel“ dafür einstellst, kommt jetzt in die MAME.CFG von %2.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kivrel::SystemPage</name>
    <message>
        <source>Current MAME Full Path:</source>
        <translation>Vollständiger MAME-Pfad:</translation>
    </message>
    <message>
        <source>Current MAME Directory:</source>
        <translation>MAME-Verzeichnis:</translation>
    </message>
    <message>
        <source>Current MAME Executable:</source>
        <translation>MAME-Programmdatei:</translation>
    </message>
    <message>
        <source>Set Mame Path</source>
        <translation>MAME-Pfad wählen</translation>
    </message>
    <message>
        <source>Save Config</source>
        <translation>Optionen speichern</translation>
    </message>
    <message>
        <source>DOSBox:</source>
        <translation>DOSBox:</translation>
    </message>
    <message>
        <source>The DOSBox that runs the games: one found on this system, or a command such as &quot;flatpak run io.github.dosbox-staging&quot;.</source>
        <translation>Die DOSBox, die die Spiele ausführt: eine auf diesem System gefundene oder ein Befehl wie „flatpak run io.github.dosbox-staging“.</translation>
    </message>
    <message>
        <source>%1 (looking for DOSBox…)</source>
        <translation>%1 (suche DOSBox…)</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>Asking %1 which DOSBox it is…</source>
        <translation>Frage %1, welche DOSBox es ist…</translation>
    </message>
    <message>
        <source>%1: not found</source>
        <translation>%1: nicht gefunden</translation>
    </message>
    <message>
        <source>%1, a kind Kivrel does not know: started as DOSBox 0.74</source>
        <translation>%1, eine Art, die Kivrel nicht kennt: gestartet wie DOSBox 0.74</translation>
    </message>
</context>
</TS>
