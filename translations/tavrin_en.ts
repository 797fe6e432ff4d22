<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>Tavrinのバージョン情報</source>
        <translation>About Tavrin</translation>
    </message>
    <message>
        <source>TMV-35 ガバナー設定ツール</source>
        <translation>TMV-35 governor setup tool</translation>
    </message>
    <message>
        <source>Tavrin バージョン %1</source>
        <translation>Tavrin Version %1</translation>
    </message>
</context>
<context>
    <name>CorvanDlg</name>
    <message>
        <source>Not using ID</source>
        <translation>Not using ID</translation>
    </message>
    <message>
        <source>S.BUSベーシック設定</source>
        <translation>S.BUS Basic Settings</translation>
    </message>
    <message>
        <source>チャンネル設定</source>
        <translation>Channel Setup</translation>
    </message>
    <message>
        <source>キルスイッチ</source>
        <translation>Kill Switch</translation>
    </message>
    <message>
        <source>ガバナrpm</source>
        <translation>Governor RPM</translation>
    </message>
    <message>
        <source>ガバナON/OFF</source>
        <translation>Governor On/Off</translation>
    </message>
    <message>
        <source>SBUS2 rpm スロット</source>
        <translation>SBUS2 RPM Slot</translation>
    </message>
    <message>
        <source>n</source>
        <translation>slot</translation>
    </message>
    <message>
        <source>SBUS2 rpm アウト</source>
        <translation>SBUS2 RPM Output</translation>
    </message>
    <message>
        <source>ガバナーベーシック設定</source>
        <translation>Governor Basic Settings</translation>
    </message>
    <message>
        <source>回転数設定1</source>
        <translation>RPM Setting 1</translation>
    </message>
    <message>
        <source>回転数設定2</source>
        <translation>RPM Setting 2</translation>
    </message>
    <message>
        <source>回転数設定3</source>
        <translation>RPM Setting 3</translation>
    </message>
    <message>
        <source>ギヤ比設定</source>
        <translation>Gear Ratio</translation>
    </message>
    <message>
        <source>t</source>
        <translation>: 1</translation>
    </message>
    <message>
        <source>ポールナンバー</source>
        <translation>Pole Count</translation>
    </message>
    <message>
        <source>p</source>
        <translation>poles</translation>
    </message>
    <message>
        <source>ガバナーオン回転数設定</source>
        <translation>Governor-On Speed</translation>
    </message>
    <message>
        <source>ガバナー動作</source>
        <translation>Governor Operation</translation>
    </message>
    <message>
        <source>有効</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>無効</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>ガバナーON/OFFスイッチ</source>
        <translation>Governor On/Off Switch</translation>
    </message>
    <message>
        <source>サーボ選択</source>
        <translation>Servo Type</translation>
    </message>
    <message>
        <source>デジタルサーボ</source>
        <translation>Digital Servo</translation>
    </message>
    <message>
        <source>アナログサーボ</source>
        <translation>Analog Servo</translation>
    </message>
    <message>
        <source>回転数表示モード</source>
        <translation>RPM Display Mode</translation>
    </message>
    <message>
        <source>メインローター</source>
        <translation>Main Rotor</translation>
    </message>
    <message>
        <source>エンジン</source>
        <translation>Engine</translation>
    </message>
    <message>
        <source>ガバナーワーキングモード</source>
        <translation>Governor Working Mode</translation>
    </message>
    <message>
        <source>レブリミットモード</source>
        <translation>Rev Limit Mode</translation>
    </message>
    <message>
        <source>ガバナーモード</source>
        <translation>Governor Mode</translation>
    </message>
    <message>
        <source>ガバナーエクスパート設定</source>
        <translation>Governor Expert Settings</translation>
    </message>
    <message>
        <source>ガバナーゲイン</source>
        <translation>Governor Gain</translation>
    </message>
    <message>
        <source>ローリミットホバリング</source>
        <translation>Low Limit Hover</translation>
    </message>
    <message>
        <source>ローリミットアイドルアップ</source>
        <translation>Low Limit Idle Up</translation>
    </message>
    <message>
        <source>スティックスイッチ</source>
        <translation>Stick Switch</translation>
    </message>
    <message>
        <source>フィードフォワードサイクリック</source>
        <translation>Feed-Forward Cyclic</translation>
    </message>
    <message>
        <source>回転数アップディレー</source>
        <translation>RPM Up Delay</translation>
    </message>
    <message>
        <source>Frm</source>
        <translation>frames</translation>
    </message>
    <message>
        <source>回転数ダウンディレー</source>
        <translation>RPM Down Delay</translation>
    </message>
    <message>
        <source>スタートディレー</source>
        <translation>Start Delay</translation>
    </message>
    <message>
        <source>制御レスポンス</source>
        <translation>Control Response</translation>
    </message>
    <message>
        <source>Moderate</source>
        <translation>Moderate</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>Middle</translation>
    </message>
    <message>
        <source>Quick</source>
        <translation>Quick</translation>
    </message>
    <message>
        <source>Silent</source>
        <translation>Silent</translation>
    </message>
    <message>
        <source>スロットルデータモード</source>
        <translation>Throttle Data Mode</translation>
    </message>
    <message>
        <source>Optimize</source>
        <translation>Optimize</translation>
    </message>
    <message>
        <source>Fixed</source>
        <translation>Fixed</translation>
    </message>
    <message>
        <source>Tx.Curve</source>
        <translation>Tx.Curve</translation>
    </message>
    <message>
        <source>サーボリミットポイント設定</source>
        <translation>Servo Limit Points</translation>
    </message>
    <message>
        <source>入力</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>サーボ位置</source>
        <translation>Servo Pos.</translation>
    </message>
    <message>
        <source>読み込み</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>書き込み</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>初期化(&amp;I)...</source>
        <translation>&amp;Initialize...</translation>
    </message>
    <message>
        <source>開く(&amp;O)...	Ctrl+O</source>
        <translation>&amp;Open...	Ctrl+O</translation>
    </message>
    <message>
        <source>保存(&amp;S)	Ctrl+S</source>
        <translation>&amp;Save	Ctrl+S</translation>
    </message>
    <message>
        <source>名前をつけて保存(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>終了(&amp;X)	Alt+F4</source>
        <translation>E&amp;xit	Alt+F4</translation>
    </message>
    <message>
        <source>接続(&amp;C)</source>
        <translation>&amp;Connection</translation>
    </message>
    <message>
        <source>読み込み(&amp;R)	Ctrl+R</source>
        <translation>&amp;Read	Ctrl+R</translation>
    </message>
    <message>
        <source>書き込み(&amp;W)	Ctrl+W</source>
        <translation>&amp;Write	Ctrl+W</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)</source>
        <translation>&amp;About Tavrin</translation>
    </message>
    <message>
        <source>システムの既定(&amp;S)</source>
        <translation>System default(&amp;S)</translation>
    </message>
    <message>
        <source>TMV-35 ファイル (*.edt)</source>
        <translation>TMV-35 Files (*.edt)</translation>
    </message>
    <message>
        <source>バックアップを開く(&amp;B)...</source>
        <translation>Open &amp;Backup...</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>アダプター(&amp;A)</source>
        <translation>&amp;Adapter</translation>
    </message>
    <message>
        <source>比較(&amp;M)…</source>
        <translation>Co&amp;mpare…</translation>
    </message>
    <message>
        <source>印刷(&amp;P)…	Ctrl+P</source>
        <translation>&amp;Print…	Ctrl+P</translation>
    </message>
    <message>
        <source>設定シートを書き出す(&amp;E)…</source>
        <translation>&amp;Export Sheet…</translation>
    </message>
    <message>
        <source>設定をテキストでコピー(&amp;T)</source>
        <translation>Copy settings as &amp;text</translation>
    </message>
    <message>
        <source>変更点(&amp;G)…</source>
        <translation>Chan&amp;ges…</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>やり直し(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
</context>
<context>
    <name>Strings</name>
    <message>
        <source>Tavrinのバージョン情報(&amp;A)...</source>
        <translation>&amp;About Tavrin...</translation>
    </message>
    <message>
        <source>このデータはTMV-35には使えません</source>
        <translation>This data cannot be used with the TMV-35.</translation>
    </message>
    <message>
        <source>読み込みエラー</source>
        <translation>Read error</translation>
    </message>
    <message>
        <source>書き込みエラー</source>
        <translation>Write error</translation>
    </message>
    <message>
        <source>データを書き込みました</source>
        <translation>The data has been written.</translation>
    </message>
    <message>
        <source>データを初期化します。宜しいですか?</source>
        <translation>The data will be reset to the factory defaults. Are you sure?</translation>
    </message>
    <message>
        <source>ファイル </source>
        <translation>The file </translation>
    </message>
    <message>
        <source> は既に存在します。上書きしますか?</source>
        <translation> already exists. Overwrite it?</translation>
    </message>
    <message>
        <source>ディスクに十分な空き容量がありません</source>
        <translation>There is not enough free space on the disk.</translation>
    </message>
    <message>
        <source>不明なエラーです</source>
        <translation>Unknown error.</translation>
    </message>
    <message>
        <source>接続に成功しました</source>
        <translation>Connected successfully.</translation>
    </message>
    <message>
        <source>ZDA-4のデバイスドライバがインストールされていません</source>
        <translation>The ZDA-4 device driver is not installed.</translation>
    </message>
    <message>
        <source>ZDA-4が接続されていません</source>
        <translation>The ZDA-4 is not connected.</translation>
    </message>
    <message>
        <source>ZDA-4が正常に動作していません</source>
        <translation>The ZDA-4 is not working properly.</translation>
    </message>
    <message>
        <source>リミットポイント1をセットして下さい</source>
        <translation>Set limit point 1.</translation>
    </message>
    <message>
        <source>リミットポイント2をセットして下さい</source>
        <translation>Set limit point 2.</translation>
    </message>
    <message>
        <source>書き込みボタンを押してください</source>
        <translation>Press the Write button.</translation>
    </message>
    <message>
        <source>設定範囲外です</source>
        <translation>Out of range.</translation>
    </message>
    <message>
        <source>同じ方向にリミットポイントを設定することは出来ません</source>
        <translation>Both limit points cannot be set in the same direction.</translation>
    </message>
    <message>
        <source>リミット設定を中止しました</source>
        <translation>Limit point setting cancelled.</translation>
    </message>
    <message>
        <source>データがTMV-35に書き込まれていません。終了する前に書き込みますか?</source>
        <translation>The data has not been written to the TMV-35. Write it before exiting?</translation>
    </message>
    <message>
        <source>データの変更を破棄します。</source>
        <translation>Your changes to the data will be discarded.</translation>
    </message>
    <message>
        <source>上</source>
        <translation>Hi</translation>
    </message>
    <message>
        <source>下</source>
        <translation>Lo</translation>
    </message>
    <message>
        <source>D2XXライブラリ %1 が見つかりません。</source>
        <translation>The D2XX library %1 was not found.</translation>
    </message>
    <message>
        <source>ライブラリの検索パス (LD_LIBRARY_PATH、/etc/ld.so.conf に書かれたフォルダ、/usr/lib など) から探しました。FTDIのD2XXライブラリをインストールしてください。</source>
        <translation>It was looked for in the library search path (LD_LIBRARY_PATH, the folders listed in /etc/ld.so.conf, /usr/lib and so on). Install FTDI&apos;s D2XX library.</translation>
    </message>
    <message>
        <source>D2XXライブラリ %1 に %2 がありません。古いか、別のライブラリです。</source>
        <translation>The D2XX library %1 has no %2. It is too old, or a different library.</translation>
    </message>
    <message>
        <source>FTDIのデバイスが見つかりません (%1: %2)。ZDA-4をUSBに接続してください。</source>
        <translation>No FTDI device was found (%1: %2). Plug the ZDA-4 into a USB port.</translation>
    </message>
    <message>
        <source>ZDA-4は見つかりましたが、開けません (%1: %2)。</source>
        <translation>The ZDA-4 was found but cannot be opened (%1: %2).</translation>
    </message>
    <message>
        <source>他のプログラムがZDA-4を使用中です。対処: そのプログラムを終了してから、もう一度起動してください。</source>
        <translation>Another program is using the ZDA-4. Remedy: close that program, then start Tavrin again.</translation>
    </message>
    <message>
        <source>ZDA-4の設定 %1 が拒否されました (%2)。</source>
        <translation>The ZDA-4 refused the setting %1 (%2).</translation>
    </message>
    <message>
        <source>ZDA-4との通信 %1 が失敗しました (%2)。ZDA-4が抜かれていないか確認してください。</source>
        <translation>Communication with the ZDA-4 failed in %1 (%2). Check that the ZDA-4 is still plugged in.</translation>
    </message>
    <message>
        <source>書き込んだ値と、TMV-35から読み出した値が違う設定:</source>
        <translation>Settings whose value read back from the TMV-35 differs from the value written:</translation>
    </message>
    <message>
        <source>%1: 書き込んだ値 %2、読み出した値 %3</source>
        <translation>%1: written %2, read back %3</translation>
    </message>
    <message>
        <source>バイト %1</source>
        <translation>Byte %1</translation>
    </message>
    <message>
        <source>(なし)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>書き込む前のTMV-35の設定を保存できませんでした。
%1
%2

このまま書き込みますか?</source>
        <translation>The TMV-35&apos;s settings could not be saved before writing.
%1
%2

Write anyway?</translation>
    </message>
    <message>
        <source>保存先のフォルダを作れません。</source>
        <translation>The folder cannot be created.</translation>
    </message>
    <message>
        <source>ファイルを作れません。</source>
        <translation>The file cannot be created.</translation>
    </message>
    <message>
        <source>ディスクに十分な空き容量がありません。</source>
        <translation>There is not enough free space on the disk.</translation>
    </message>
    <message>
        <source>書き込み中にエラーが起きました。</source>
        <translation>An error occurred while writing.</translation>
    </message>
    <message>
        <source>0 から 65535 までの整数を入力してください。</source>
        <translation>Enter a whole number from 0 to 65535.</translation>
    </message>
    <message>
        <source>整数を入力してください。</source>
        <translation>Enter a whole number.</translation>
    </message>
    <message>
        <source>シリアルポート %1 がありません。</source>
        <translation>The serial port %1 does not exist.</translation>
    </message>
    <message>
        <source>シリアルポート %1 を開く権限がありません。</source>
        <translation>You may not open the serial port %1.</translation>
    </message>
    <message>
        <source>対処: Tavrinのパッケージのudevルールがアクセス権を与えます (sudo udevadm control --reload の後、ZDA-4を挿し直してください)。または、ユーザーをグループ %1 に加え (sudo usermod -aG %1 $USER)、ログインし直してください。</source>
        <translation>Remedy: the udev rule of Tavrin&apos;s package gives access (run sudo udevadm control --reload, then plug the ZDA-4 in again); or add yourself to the group %1 (sudo usermod -aG %1 $USER) and log in again.</translation>
    </message>
    <message>
        <source>シリアルポート %1 は他のプログラムが使用中です。そのプログラムを終了してから、もう一度起動してください。</source>
        <translation>Another program is using the serial port %1. Close that program, then start Tavrin again.</translation>
    </message>
    <message>
        <source>%1 はシリアルポートではありません。</source>
        <translation>%1 is not a serial port.</translation>
    </message>
    <message>
        <source>シリアルポート %1 を 100000 baud、8E2 に設定できません (%2: %3)。</source>
        <translation>The serial port %1 cannot be set to 100000 baud, 8E2 (%2: %3).</translation>
    </message>
    <message>
        <source>シリアルポート %1 との通信 %2 が失敗しました (%3)。ZDA-4が抜かれていないか確認してください。</source>
        <translation>Communication with the serial port %1 failed in %2 (%3). Check that the ZDA-4 is still plugged in.</translation>
    </message>
    <message>
        <source>このシステムではシリアルポート %1 は使えません。ZDA-4はD2XXドライバで使います。</source>
        <translation>The serial port %1 cannot be used on this system: the ZDA-4 is reached through the D2XX driver.</translation>
    </message>
    <message>
        <source>FTDIのシリアルポートもありません。</source>
        <translation>No FTDI serial port was found either.</translation>
    </message>
    <message>
        <source>FTDIのシリアルポートも開けませんでした:</source>
        <translation>No FTDI serial port could be opened either:</translation>
    </message>
    <message>
        <source>D2XXライブラリ %1 は見つかりましたが、読み込めません: %2</source>
        <translation>The D2XX library %1 was found but could not be loaded: %2</translation>
    </message>
    <message>
        <source>他のプログラムが使用中か、USBデバイスへのアクセス権がありません。カーネルのシリアルドライバ (ftdi_sio) が使用中のときは、ZDA-4はそのシリアルポートで使えます。D2XXで使うには、ZDA-4だけから ftdi_sio を外してください (README「The alternative: FTDI&apos;s D2XX library」)。</source>
        <translation>Another program is using it, or you have no access to the USB device. While the kernel&apos;s serial driver (ftdi_sio) holds it, the ZDA-4 is used through that serial port; to use it through D2XX, unbind ftdi_sio from the ZDA-4 alone (README, &quot;The alternative: FTDI&apos;s D2XX library&quot;).</translation>
    </message>
    <message>
        <source>再試行(&amp;R)</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>アダプターなしで続ける(&amp;C)</source>
        <translation>&amp;Continue without adapter</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>状態</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Tavrinのロゴ</source>
        <translation>Tavrin logo</translation>
    </message>
    <message>
        <source>%1～%2の値を入力してください</source>
        <translation>Enter a value from %1 to %2.</translation>
    </message>
    <message>
        <source>データの変更は保存されていません。終了する前に保存しますか?</source>
        <translation>The changes have not been saved. Save them before exiting?</translation>
    </message>
    <message>
        <source>プログラムのフォルダ、Windowsのシステムフォルダ、PATH のフォルダの順に探しました (作業フォルダは探しません)。FTDIのD2XXドライバをインストールしてください。</source>
        <translation>It was looked for in the program&apos;s folder, the Windows system folders and the folders of PATH, in that order (never in the working folder). Install FTDI&apos;s D2XX driver.</translation>
    </message>
    <message>
        <source>%1 までの途中のフォルダへのアクセスが拒否されたため、ポートのグループは分かりません。対処: 途中のフォルダの権限を確認してください (namei -l %1)。</source>
        <translation>Access to a folder on the way to %1 was refused, so the port&apos;s group is not known. To fix: check the permissions of the folders on the way (namei -l %1).</translation>
    </message>
    <message>
        <source>--port は一度だけ指定できます。</source>
        <translation>--port can be given only once.</translation>
    </message>
    <message>
        <source>--port の後にシリアルポートを指定してください (例: --port /dev/ttyUSB0)。</source>
        <translation>--port needs a serial port after it (for example --port /dev/ttyUSB0).</translation>
    </message>
    <message>
        <source>不明なオプションです: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>設定ファイルは一つだけ指定できます (%1 と %2)。</source>
        <translation>Only one settings file can be given (%1 and %2).</translation>
    </message>
    <message>
        <source>空の引数は使えません。</source>
        <translation>An empty argument cannot be used.</translation>
    </message>
    <message>
        <source>使い方は %1 --help で表示されます。</source>
        <translation>%1 --help shows the usage.</translation>
    </message>
    <message>
        <source>以前のバージョンが保存したTMV-35のコピーのうち %1 個を %2 に移せませんでした。%3 に残っています (ファイル &gt; バックアップを開く で、そのフォルダを選んでください)。</source>
        <translation>%1 copies of the TMV-35 kept by an earlier version could not be moved to %2. They are still in %3 (File &gt; Open Backup, then choose that folder).</translation>
    </message>
    <message>
        <source>元のファイルは置き換えの途中でなくなりました。保存したデータは %1 にあります。このファイルの名前を %2 に変えてください。</source>
        <translation>The old file went away while it was being replaced. The saved data is in %1. Rename that file to %2.</translation>
    </message>
    <message>
        <source>ZDA-4 接続中: %1</source>
        <translation>ZDA-4 connected: %1</translation>
    </message>
    <message>
        <source>ZDA-4が接続されていません。ZDA-4を接続して「読み込み」を押してください。</source>
        <translation>No ZDA-4 connected. Plug it in and press Read.</translation>
    </message>
    <message>
        <source>ZDA-4が抜かれたか、応答しません。接続し直して、変更を書き込むには「書き込み」を、TMV-35の設定を読み込むには「読み込み」を押してください。</source>
        <translation>The ZDA-4 was unplugged or does not answer. Plug it in again, then press Write to write your changes, or Read to load the governor&apos;s settings.</translation>
    </message>
    <message>
        <source>ZDA-4が見つかりました。次の「読み込み」か「書き込み」で接続します。</source>
        <translation>A ZDA-4 is plugged in. It connects at the next Read or Write.</translation>
    </message>
    <message>
        <source>%1、シリアル番号 %2 (D2XX)</source>
        <translation>%1, serial number %2 (D2XX)</translation>
    </message>
    <message>
        <source>%1 (%2、シリアル番号 %3)</source>
        <translation>%1 (%2, serial number %3)</translation>
    </message>
    <message>
        <source>%1 — %2 が使用中</source>
        <translation>%1 — in use by %2</translation>
    </message>
    <message>
        <source>(ZDA-4が見つかりません)</source>
        <translation>(no ZDA-4 found)</translation>
    </message>
    <message>
        <source>ZDA-4が抜かれたか、応答しなくなりました。</source>
        <translation>The ZDA-4 was unplugged or stopped answering.</translation>
    </message>
    <message>
        <source>シリアルポート %1 のZDA-4が抜かれたか、応答しなくなりました。</source>
        <translation>The ZDA-4 on serial port %1 was unplugged or stopped answering.</translation>
    </message>
    <message>
        <source>ZDA-4をつなぎ直して、もう一度操作してください。次の操作で接続し直します。</source>
        <translation>Plug the ZDA-4 in again and repeat the operation: Tavrin connects again with it.</translation>
    </message>
    <message>
        <source>ガバナーからの応答はなく、送ったフレームのエコーも届きませんでした。</source>
        <translation>Nothing came back: no answer from the governor, not even the echo of the frame sent.</translation>
    </message>
    <message>
        <source>送ったフレームのエコーだけが届き、ガバナーからの応答はありませんでした。</source>
        <translation>Only the echo of the frame sent came back; the governor did not answer.</translation>
    </message>
    <message>
        <source>応答は届きましたが、検査に合格しませんでした (雑音か、途中で切れた応答)。</source>
        <translation>An answer came back but failed its checks (noise, or an answer cut off).</translation>
    </message>
    <message>
        <source>確認してください: ガバナーの電源が入っているか、ZDA-4とのリード線がつながっているか、リード線がガバナーの正しいポートに挿さっているか。</source>
        <translation>Check that the governor is powered, that the lead between it and the ZDA-4 is connected, and that the lead is in the right port of the governor.</translation>
    </message>
    <message>
        <source>シリアルポート %1 は %2 が使用中です。そのプログラムを終了するか、別のアダプターを選んでください。</source>
        <translation>Serial port %1 is in use by %2. Quit that program or choose another adapter.</translation>
    </message>
    <message>
        <source>シリアルポート %1 は回線の設定 %2 を受け付けませんでした。100000 baud、8E2 で通信できないポートです。</source>
        <translation>Serial port %1 did not take the line setting %2: it cannot carry 100000 baud, 8E2.</translation>
    </message>
    <message>
        <source>D2XXライブラリ %1 はインストールされていません (Linuxでは通常、カーネルのドライバで十分です)。</source>
        <translation>The D2XX library %1 is not installed (on Linux the kernel&apos;s driver usually serves).</translation>
    </message>
    <message>
        <source>システムのエラー: %1</source>
        <translation>The system&apos;s error: %1</translation>
    </message>
    <message>
        <source>FTDIのシリアルポートが見つかりません。</source>
        <translation>No FTDI serial port was found.</translation>
    </message>
    <message>
        <source>FTDIのシリアルポートを開けませんでした:</source>
        <translation>No FTDI serial port could be opened:</translation>
    </message>
    <message>
        <source>TMV-35 設定シート</source>
        <translation>TMV-35 Settings Sheet</translation>
    </message>
    <message>
        <source>日付: %1</source>
        <translation>Date: %1</translation>
    </message>
    <message>
        <source>ファイル: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>(保存されていません)</source>
        <translation>(not saved)</translation>
    </message>
    <message>
        <source>ガバナーID: %1</source>
        <translation>Governor ID: %1</translation>
    </message>
    <message>
        <source>[%1]</source>
        <translation>[%1]</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>使い方: %1 [--lang ja|en] [--port ポート] [設定ファイル.edt]
        %1 [--lang ja|en] --sheet 設定ファイル.edt
        %1 [--lang ja|en] --diff 設定ファイルA.edt 設定ファイルB.edt

  設定ファイル.edt  起動時に開く設定ファイル (ファイル &gt; 開く と同じ)
  --port ポート     ZDA-4をこのシリアルポートで使う (--port=ポート とも書けます)
  --sheet ファイル  設定ファイルの設定シートをテキストで表示して終了する
  --diff A B        二つの設定ファイルで違う設定だけを、一行に一つずつ
                    「セクション / 項目: Aの値 → Bの値」と表示して終了する
                    (違いがなければ何も表示しない)
  --lang ja|en      この実行だけ日本語 (ja) か英語 (en) で表示する (記録しない)
  --help, -h        この説明を表示して終了する
  --version         バージョンを表示して終了する
  --                これより後はすべてファイル名 (「-」で始まる名前に)

--sheet と --diff はウィンドウを開かず、ZDA-4も使いません。

起動時にZDA-4を探す順:
%2

終了コード:
  0  ウィンドウを閉じて終了した (--help、--version、--sheet も)。--diff: 違いがない
  1  --diff: 違う設定がある
  2  コマンドラインが正しくないか、設定ファイルを読めない (何もせずに終了した)
</source>
        <translation>Usage: %1 [--lang ja|en] [--port PORT] [SETTINGS.edt]
       %1 [--lang ja|en] --sheet SETTINGS.edt
       %1 [--lang ja|en] --diff A.edt B.edt

  SETTINGS.edt  the settings file to open at start (as File &gt; Open does)
  --port PORT   reach the ZDA-4 through this serial port (also --port=PORT)
  --sheet FILE  print the settings sheet of a settings file as text and exit
  --diff A B    print only the settings that differ between two settings
                files, one a line, &quot;section / setting: A&apos;s value → B&apos;s value&quot;,
                and exit (nothing when they are the same)
  --lang ja|en  speak Japanese (ja) or English (en) for this run only (not kept)
  --help, -h    show this text and exit
  --version     show the version and exit
  --            everything after it is a file name (for names that start with &quot;-&quot;)

--sheet and --diff open no window and do not use the ZDA-4.

Where the ZDA-4 is looked for at start, in this order:
%2

Exit codes:
  0  the window was closed (also after --help, --version, --sheet); --diff: no difference
  1  --diff: some settings differ
  2  the command line is wrong, or a settings file cannot be read (nothing was done)
</translation>
    </message>
    <message>
        <source>--sheet には設定ファイルを指定してください (例: --sheet heli.edt)。</source>
        <translation>Give --sheet a settings file (for example --sheet heli.edt).</translation>
    </message>
    <message>
        <source>--diff には比べる設定ファイルを二つ指定してください (例: --diff a.edt b.edt)。</source>
        <translation>Give --diff the two settings files to compare (for example --diff a.edt b.edt).</translation>
    </message>
    <message>
        <source>--sheet と --diff は一緒に指定できません。</source>
        <translation>--sheet and --diff cannot be given together.</translation>
    </message>
    <message>
        <source>%1 は一度だけ指定できます。</source>
        <translation>%1 can be given only once.</translation>
    </message>
    <message>
        <source>%1 と --port は一緒に指定できません (%1 は設定ファイルを読むだけで、ZDA-4は使いません)。</source>
        <translation>%1 and --port cannot be given together (%1 only reads settings files; it does not use the ZDA-4).</translation>
    </message>
    <message>
        <source>--lang の後に言語を指定してください (ja か en)。</source>
        <translation>Give --lang a language (ja or en).</translation>
    </message>
    <message>
        <source>--lang の言語は ja か en です (%1 は使えません)。</source>
        <translation>The language of --lang is ja or en (not %1).</translation>
    </message>
    <message>
        <source>%1 / %2: %3 → %4</source>
        <translation>%1 / %2: %3 → %4</translation>
    </message>
    <message>
        <source>%1: %2 → %3</source>
        <translation>%1: %2 → %3</translation>
    </message>
    <message>
        <source>ファイルがありません。</source>
        <translation>There is no such file.</translation>
    </message>
    <message>
        <source>フォルダです。設定ファイル (.edt) を指定してください。</source>
        <translation>This is a folder. Give a settings file (.edt).</translation>
    </message>
    <message>
        <source>通常のファイルではありません (デバイスやパイプは読みません)。</source>
        <translation>This is not a regular file (devices and pipes are not read).</translation>
    </message>
    <message>
        <source>読み取る権限がありません。</source>
        <translation>You have no permission to read it.</translation>
    </message>
    <message>
        <source>設定ファイルではありません: 大きさが %1 バイトです (設定ファイルは %2 バイト)。</source>
        <translation>This is not a settings file: it holds %1 bytes (a settings file holds %2).</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>テキスト (*.txt)</source>
        <translation>Text (*.txt)</translation>
    </message>
    <message>
        <source>設定シートを %1 に書き出せませんでした。
%2</source>
        <translation>The settings sheet could not be exported to %1.
%2</translation>
    </message>
    <message>
        <source>ファイルを作れません (フォルダに書き込めないか、書き込めないファイルです)。</source>
        <translation>The file cannot be made (the folder cannot be written to, or the file may not be written).</translation>
    </message>
    <message>
        <source>PDFを作れませんでした。</source>
        <translation>The PDF could not be made.</translation>
    </message>
    <message>
        <source>このビルドでは印刷できません。設定シートをPDFに書き出して、それを印刷してください。</source>
        <translation>Printing is not available in this build. Export the settings sheet to PDF and print that.</translation>
    </message>
    <message>
        <source>設定の比較 - %1</source>
        <translation>Compare Settings - %1</translation>
    </message>
    <message>
        <source>変更点</source>
        <translation>Changes</translation>
    </message>
    <message>
        <source>違い</source>
        <translation>Differs</translation>
    </message>
    <message>
        <source>セクション</source>
        <translation>Section</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>このウィンドウ</source>
        <translation>This window</translation>
    </message>
    <message>
        <source>TMV-35 (最後の読み込み)</source>
        <translation>TMV-35 (last read)</translation>
    </message>
    <message>
        <source>≠</source>
        <translation>≠</translation>
    </message>
    <message>
        <source>違いあり</source>
        <translation>differs</translation>
    </message>
    <message>
        <source>同じ</source>
        <translation>same</translation>
    </message>
    <message>
        <source>違いのある設定だけを表示</source>
        <translation>Show only the settings that differ</translation>
    </message>
    <message>
        <source>表をコピー(&amp;C)</source>
        <translation>&amp;Copy Table</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>違いのある設定: %1</source>
        <translation>Settings that differ: %1</translation>
    </message>
    <message>
        <source>違いのある設定はありません。</source>
        <translation>No setting differs.</translation>
    </message>
    <message>
        <source>変更点はありません。このウィンドウの設定は、最後に読み込んだTMV-35の設定と同じです。</source>
        <translation>No changes. The settings in this window are the same as the TMV-35&apos;s as last read.</translation>
    </message>
    <message>
        <source>設定の比較表</source>
        <translation>Settings compared</translation>
    </message>
    <message>
        <source>%1 %2 → %3</source>
        <translation>%1 %2 → %3</translation>
    </message>
    <message>
        <source>%1 (未保存)</source>
        <translation>%1 (not saved)</translation>
    </message>
    <message>
        <source>%1 (生データ %2)</source>
        <translation>%1 (raw %2)</translation>
    </message>
    <message>
        <source>%1 は設定ファイル(.edt)の名前です。設定シートで設定ファイルを上書きすることはできません。別の名前を選んでください。</source>
        <translation>%1 is the name of a settings file (.edt). A settings sheet cannot be written over a settings file. Choose another name.</translation>
    </message>
    <message>
        <source>%1 は開いている設定ファイルです。設定シートで上書きすることはできません。別の名前を選んでください。</source>
        <translation>%1 is the settings file open in this window. A settings sheet cannot be written over it. Choose another name.</translation>
    </message>
    <message>
        <source>%1 はWindowsでファイル名に使えません(CON、NUL、COM1などの予約された名前、または * ? : などの文字)。別の名前を選んでください。</source>
        <translation>%1 cannot be a file name on Windows (a reserved name such as CON, NUL or COM1, or a character such as * ? :). Choose another name.</translation>
    </message>
    <message>
        <source>書き込み(&amp;W)</source>
        <translation>&amp;Write</translation>
    </message>
    <message>
        <source>ウィンドウの設定の変更は「%1」に保存されていません。</source>
        <translation>The changes in the window are not saved in “%1”.</translation>
    </message>
    <message>
        <source>ウィンドウの設定はファイルに保存されていません。</source>
        <translation>The settings in the window are not saved in a file.</translation>
    </message>
    <message>
        <source>ウィンドウの設定の変更はTMV-35 (ID %1) に書き込まれていません。</source>
        <translation>The changes in the window are not written to the TMV-35 (ID %1).</translation>
    </message>
    <message>
        <source>続けると、これらの変更は失われます。</source>
        <translation>If you go on, these changes are lost.</translation>
    </message>
    <message>
        <source>終了すると、これらの変更は失われます。</source>
        <translation>If you quit, these changes are lost.</translation>
    </message>
    <message>
        <source>「%1」は %2 バイトのファイルです。設定ファイル (85 バイト) ではありません。それでも開きますか?</source>
        <translation>“%1” is a file of %2 bytes. It is no settings file (85 bytes). Open it all the same?</translation>
    </message>
    <message>
        <source>「%1」には、このウィンドウで設定できない値があります。印の付いた設定です:</source>
        <translation>“%1” holds values that this window cannot set. The settings marked are:</translation>
    </message>
    <message>
        <source>%1: %2 (設定できる範囲 %3 – %4)</source>
        <translation>%1: %2 (can be set from %3 to %4)</translation>
    </message>
    <message>
        <source>次の値はこのウィンドウで設定できない値です。それでもTMV-35に書き込みますか?</source>
        <translation>The following values cannot be set in this window. Write them to the TMV-35 all the same?</translation>
    </message>
    <message>
        <source>ZDA-4の先のTMV-35 (ID %1) は、読み込んだTMV-35 (ID %2) ではありません。何も書き込んでいません。先に「読み込み」を押してください。</source>
        <translation>The TMV-35 behind the ZDA-4 (ID %1) is not the one read (ID %2). Nothing was written. Press Read first.</translation>
    </message>
    <message>
        <source>接続し直したZDA-4の先に、読み込んだTMV-35 (ID %1) が見つかりません。何も書き込んでいません。先に「読み込み」を押してください。</source>
        <translation>The TMV-35 read (ID %1) does not answer behind the reconnected ZDA-4. Nothing was written. Press Read first.</translation>
    </message>
    <message>
        <source>新規</source>
        <translation>New</translation>
    </message>
    <message>
        <source>  1. --port で指定したシリアルポート
  2. 接続 &gt; アダプター で選んだアダプター (Tavrin.ini に記録)
  3. FTDIのD2XXライブラリ (libftd2xx.so) があれば、ZDA-4と名乗るそのデバイス
  4. USBデバイスがFTDIのチップである最初のシリアルポート (/dev/ttyUSB0 など)</source>
        <translation>  1. the serial port given with --port
  2. the adapter chosen in Connection &gt; Adapter (kept in Tavrin.ini)
  3. the device of FTDI&apos;s D2XX library (libftd2xx.so) that says it is a ZDA-4, when the library is installed
  4. the first serial port whose USB device is an FTDI chip (/dev/ttyUSB0 and the like)</translation>
    </message>
    <message>
        <source>  1. 接続 &gt; アダプター で選んだアダプター (Tavrin.ini に記録)
  2. FTDIのD2XXドライバ (Ftd2xx.dll) のZDA-4と名乗るデバイス
  (WindowsではZDA-4はD2XXドライバだけで使えます)</source>
        <translation>  1. the adapter chosen in Connection &gt; Adapter (kept in Tavrin.ini)
  2. the device of FTDI&apos;s D2XX driver (Ftd2xx.dll) that says it is a ZDA-4
  (on Windows the ZDA-4 is reached through the D2XX driver only)</translation>
    </message>
    <message>
        <source>%1: 書き込みが時間切れになりました。%3 バイトのうち %2 バイトしか送れませんでした。ZDA-4の接続を確認してください。</source>
        <translation>%1: the write timed out; only %2 of %3 bytes were sent. Check the ZDA-4&apos;s connection.</translation>
    </message>
    <message>
        <source>FTDIのデバイスが複数ありますが、どれもZDA-4ではありません。使うデバイスを 接続 &gt; アダプター で選んでください。</source>
        <translation>Several FTDI devices are connected, and none of them says it is a ZDA-4. Choose the one to use in Connection &gt; Adapter.</translation>
    </message>
    <message>
        <source>選んだアダプター (%1) が見つかりません。接続するか、接続 &gt; アダプター で別のアダプターを選んでください。</source>
        <translation>The adapter chosen (%1) is not connected. Plug it in, or choose another in Connection &gt; Adapter.</translation>
    </message>
    <message>
        <source>%1: 標準出力に書き込めませんでした: %2</source>
        <translation>%1: cannot write to standard output: %2</translation>
    </message>
    <message>
        <source>%1 は --sheet、--diff、--help、--version だけを実行します。ウィンドウは %2 で開いてください。</source>
        <translation>%1 runs only --sheet, --diff, --help and --version; open the window with %2.</translation>
    </message>
    <message>
        <source>接続チェック…</source>
        <translation>Connection check…</translation>
    </message>
    <message>
        <source>接続チェック</source>
        <translation>Connection Check</translation>
    </message>
    <message>
        <source>調べたもの</source>
        <translation>Checked</translation>
    </message>
    <message>
        <source>見つかったこと</source>
        <translation>Found</translation>
    </message>
    <message>
        <source>直し方</source>
        <translation>Fix</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>問題</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>FTDIのUSBデバイス (/sys/bus/usb)</source>
        <translation>FTDI USB devices (/sys/bus/usb)</translation>
    </message>
    <message>
        <source>カーネルのドライバ ftdi_sio</source>
        <translation>Kernel driver ftdi_sio</translation>
    </message>
    <message>
        <source>点字ディスプレイのデーモン brltty</source>
        <translation>Braille display daemon brltty</translation>
    </message>
    <message>
        <source>シリアルポート %1</source>
        <translation>Serial port %1</translation>
    </message>
    <message>
        <source>サンドボックス</source>
        <translation>Sandbox</translation>
    </message>
    <message>
        <source>D2XXドライバ (%1)</source>
        <translation>D2XX driver (%1)</translation>
    </message>
    <message>
        <source>FTDIのUSBデバイスがありません。</source>
        <translation>No FTDI USB device is connected.</translation>
    </message>
    <message>
        <source>ZDA-4をUSBに接続してください。つながらないときは、別のケーブルかUSBポートを試してください。</source>
        <translation>Plug the ZDA-4 into a USB port. If it still does not show, try another cable or USB port.</translation>
    </message>
    <message>
        <source>接続されています:
%1</source>
        <translation>Connected:
%1</translation>
    </message>
    <message>
        <source>FTDIのUSBデバイスはありますが、ftdi_sio が読み込まれていません。</source>
        <translation>An FTDI USB device is there, but ftdi_sio is not loaded.</translation>
    </message>
    <message>
        <source>sudo modprobe ftdi_sio</source>
        <translation>sudo modprobe ftdi_sio</translation>
    </message>
    <message>
        <source>%1 は ftdi_sio が使っています。</source>
        <translation>%1 is served by ftdi_sio.</translation>
    </message>
    <message>
        <source>%1 は ftdi_sio ではなく %2 が使っています。</source>
        <translation>%1 is held by %2, not by ftdi_sio.</translation>
    </message>
    <message>
        <source>echo -n %1 | sudo tee /sys/bus/usb/drivers/%2/unbind
echo -n %1 | sudo tee /sys/bus/usb/drivers/ftdi_sio/bind</source>
        <translation>echo -n %1 | sudo tee /sys/bus/usb/drivers/%2/unbind
echo -n %1 | sudo tee /sys/bus/usb/drivers/ftdi_sio/bind</translation>
    </message>
    <message>
        <source>%1 にはドライバが付いていません。</source>
        <translation>No driver serves %1.</translation>
    </message>
    <message>
        <source>echo -n %1 | sudo tee /sys/bus/usb/drivers/ftdi_sio/bind</source>
        <translation>echo -n %1 | sudo tee /sys/bus/usb/drivers/ftdi_sio/bind</translation>
    </message>
    <message>
        <source>FTDIのUSBデバイスはありますが /dev/ttyUSB* がなく、brltty が動いています (pid %1)。brltty はFTDIのチップを点字ディスプレイとして取ってしまうことがあります。</source>
        <translation>An FTDI USB device is there but no /dev/ttyUSB* is, and brltty is running (pid %1). brltty takes FTDI chips for braille displays on some systems.</translation>
    </message>
    <message>
        <source>FTDIのUSBデバイスはありますが /dev/ttyUSB* がなく、brltty がインストールされています (%1)。brltty はFTDIのチップを点字ディスプレイとして取ってしまうことがあります。</source>
        <translation>An FTDI USB device is there but no /dev/ttyUSB* is, and brltty is installed (%1). brltty takes FTDI chips for braille displays on some systems.</translation>
    </message>
    <message>
        <source>sudo systemctl mask --now brltty-udev.service brltty.service
それからZDA-4を抜いて、差し直してください。点字ディスプレイを使わないなら、sudo apt remove brltty でも直ります。</source>
        <translation>sudo systemctl mask --now brltty-udev.service brltty.service
Then unplug the ZDA-4 and plug it in again. Without a braille display, sudo apt remove brltty also does.</translation>
    </message>
    <message>
        <source>%1 は開けます。</source>
        <translation>%1 can be opened.</translation>
    </message>
    <message>
        <source>カーネルには %1 がありますが、そのデバイスファイルがありません。</source>
        <translation>The kernel has %1, but its device file is not there.</translation>
    </message>
    <message>
        <source>sudo udevadm trigger --subsystem-match=tty
それでもないときは、ZDA-4を抜いて差し直してください。</source>
        <translation>sudo udevadm trigger --subsystem-match=tty
If it is still missing, unplug the ZDA-4 and plug it in again.</translation>
    </message>
    <message>
        <source>%1 は %2 が使用中です。</source>
        <translation>%1 is in use by %2.</translation>
    </message>
    <message>
        <source>%1 を終了してください。</source>
        <translation>Close %1.</translation>
    </message>
    <message>
        <source>sudo systemctl stop ModemManager
ModemManager を使い続けるなら、udevの規則で ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot; をこのアダプターに付けてください。</source>
        <translation>sudo systemctl stop ModemManager
To keep ModemManager, give this adapter ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot; in a udev rule.</translation>
    </message>
    <message>
        <source>sudo systemctl stop serial-getty@%1.service
sudo systemctl mask serial-getty@%1.service</source>
        <translation>sudo systemctl stop serial-getty@%1.service
sudo systemctl mask serial-getty@%1.service</translation>
    </message>
    <message>
        <source>%1 を開く権限がありません。グループ %2 のものです。</source>
        <translation>You may not open %1. It belongs to the group %2.</translation>
    </message>
    <message>
        <source>sudo usermod -aG %1 $USER
その後、ログインし直してください。TavrinのDebianパッケージのudev規則 (TAG+=&quot;uaccess&quot;) でも開けるようになります。</source>
        <translation>sudo usermod -aG %1 $USER
Then log in again. The udev rule of Tavrin&apos;s Debian package (TAG+=&quot;uaccess&quot;) also gives access.</translation>
    </message>
    <message>
        <source>Flatpakのサンドボックス (%1) の中で動いています。</source>
        <translation>Tavrin runs inside a Flatpak sandbox (%1).</translation>
    </message>
    <message>
        <source>Flatpakのサンドボックス (%1) の中で動いていて、シリアルポートが見えません。</source>
        <translation>Tavrin runs inside a Flatpak sandbox (%1) and sees no serial port.</translation>
    </message>
    <message>
        <source>flatpak override --user --device=all %1
その後、Tavrinを起動し直してください。</source>
        <translation>flatpak override --user --device=all %1
Then start Tavrin again.</translation>
    </message>
    <message>
        <source>Snapのサンドボックス (%1) の中で動いています。</source>
        <translation>Tavrin runs inside a Snap sandbox (%1).</translation>
    </message>
    <message>
        <source>Snapのサンドボックス (%1) の中で動いていて、シリアルポートが見えません。</source>
        <translation>Tavrin runs inside a Snap sandbox (%1) and sees no serial port.</translation>
    </message>
    <message>
        <source>sudo snap connect %1:raw-usb
その後、Tavrinを起動し直してください。</source>
        <translation>sudo snap connect %1:raw-usb
Then start Tavrin again.</translation>
    </message>
    <message>
        <source>%1 がありません。</source>
        <translation>%1 is not installed.</translation>
    </message>
    <message>
        <source>FTDIのD2XXドライバをインストールしてください (FTDIのドライバのページの「D2XX」のセットアップ)。</source>
        <translation>Install FTDI&apos;s D2XX driver (the D2XX setup program from FTDI&apos;s driver page).</translation>
    </message>
    <message>
        <source>なくても構いません。ZDA-4はカーネルのドライバ ftdi_sio でつながります。</source>
        <translation>Not needed: the ZDA-4 is reached through the kernel&apos;s driver ftdi_sio.</translation>
    </message>
    <message>
        <source>%1 台のデバイス:
%2</source>
        <translation>%1 device(s):
%2</translation>
    </message>
    <message>
        <source>ライブラリの版: %1</source>
        <translation>Library version: %1</translation>
    </message>
    <message>
        <source>D2XXドライバから見えるデバイスがありません。</source>
        <translation>The D2XX driver sees no device.</translation>
    </message>
    <message>
        <source>ZDA-4を接続してください。デバイス マネージャーの「ユニバーサル シリアル バス コントローラー」に「USB Serial Converter」がないとき (COMポートだけのとき) は、FTDIのD2XXドライバをインストールし直してください。</source>
        <translation>Plug in the ZDA-4. If Device Manager shows no &quot;USB Serial Converter&quot; under &quot;Universal Serial Bus controllers&quot; (only a COM port), install FTDI&apos;s D2XX driver again.</translation>
    </message>
    <message>
        <source>接続の妨げになるものは見つかりませんでした。</source>
        <translation>Nothing was found standing in the way.</translation>
    </message>
    <message>
        <source>%1: %2 (このウィンドウに表示されないビットを含むバイト)</source>
        <translation>%1: %2 (a byte with bits this window does not show)</translation>
    </message>
    <message>
        <source>TMV-35 未確認</source>
        <translation>TMV-35 not confirmed</translation>
    </message>
    <message>
        <source>この値はウィンドウで設定できる範囲 (%1 – %2) の外にあります。</source>
        <translation>This value is outside the range the window can set (%1 – %2).</translation>
    </message>
    <message>
        <source>WindowsのCOMポート (FTDIのチップ, VID_0403)</source>
        <translation>Windows&apos; COM ports (FTDI chips, VID_0403)</translation>
    </message>
    <message>
        <source>FTDIのチップのCOMポートはありません。</source>
        <translation>There is no COM port of an FTDI chip.</translation>
    </message>
    <message>
        <source>FTDIのチップのCOMポート:
%1</source>
        <translation>COM ports of FTDI chips:
%1</translation>
    </message>
    <message>
        <source>FTDIのチップがCOMポートとしてだけ見えています。D2XXドライバからは見えません:
%1</source>
        <translation>An FTDI chip shows as a COM port only; the D2XX driver does not see it:
%1</translation>
    </message>
    <message>
        <source>WindowsのTavrinはD2XXドライバでZDA-4とつながり、COMポートは使いません。FTDIのドライバのページから、D2XXとCOMポートをまとめたドライバ (CDMドライバのセットアップ) をインストールし、ZDA-4を抜いて挿し直してください。</source>
        <translation>On Windows, Tavrin reaches the ZDA-4 through the D2XX driver and does not use COM ports. Install FTDI&apos;s combined D2XX and COM port driver (the CDM driver&apos;s setup) from FTDI&apos;s driver page, then unplug the ZDA-4 and plug it in again.</translation>
    </message>
    <message>
        <source>ただ1台のデバイス「%1」は「ZDA-4」と名乗っていませんが、TavrinはこれをZDA-4として使います (名前を書き換えたアダプタのことがあります)。</source>
        <translation>The only device, &quot;%1&quot;, does not say &quot;ZDA-4&quot;, but Tavrin uses it as the ZDA-4 (an adapter may have been given another name).</translation>
    </message>
    <message>
        <source>ZDA-4でないときは、そのデバイスを外してからZDA-4を接続してください。</source>
        <translation>If it is not the ZDA-4, unplug that device and plug in the ZDA-4.</translation>
    </message>
    <message>
        <source>(シリアルポートを探しています…)</source>
        <translation>(Looking for serial ports…)</translation>
    </message>
    <message>
        <source>TMV-35 (ID %1) の次の設定を書き換えます:</source>
        <translation>Writing changes these settings on the TMV-35 (ID %1):</translation>
    </message>
    <message>
        <source>Tavrinを閉じるまで確認しない</source>
        <translation>Don&apos;t ask again until Tavrin closes</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U): %1</source>
        <translation>&amp;Undo %1</translation>
    </message>
    <message>
        <source>やり直し(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>やり直し(&amp;R): %1</source>
        <translation>&amp;Redo %1</translation>
    </message>
    <message>
        <source>初期化</source>
        <translation>Initialize</translation>
    </message>
    <message>
        <source>リミットポイントの設定</source>
        <translation>Limit Points</translation>
    </message>
    <message>
        <source>設定の置き換え</source>
        <translation>Replacing the Settings</translation>
    </message>
    <message>
        <source>読み込み</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>ファイルを開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>設定の取り込み</source>
        <translation>Take Settings</translation>
    </message>
    <message>
        <source>選んだ設定をウィンドウに取り込む(&amp;T)</source>
        <translation>&amp;Take Chosen into the Window</translation>
    </message>
    <message>
        <source>すべて取り込む(&amp;A)</source>
        <translation>Take &amp;All</translation>
    </message>
    <message>
        <source>「%1」の値を取り込む設定を選んでください。SV1~SV4のチャンネル、制御レスポンスとガバナーゲイン、2つのリミットポイントは、それぞれまとめて取り込まれます。どの設定にも属さないバイトは「すべて取り込む」でだけ取り込まれます。取り込みは「元に戻す」で戻せます。</source>
        <translation>Check the settings to take from &quot;%1&quot;. The SV1–SV4 channels, the control response with the governor gain, and the two limit points are each taken together. Bytes that belong to no setting are taken only by Take All. Undo takes a take back.</translation>
    </message>
    <message>
        <source>%1 はまとめて取り込まれます。</source>
        <translation>%1 are taken together.</translation>
    </message>
    <message>
        <source>%1 はバックアップのフォルダーにあります。バックアップは上書きできません。別の場所を選んでください。</source>
        <translation>%1 is in the backups folder. Backups cannot be saved over. Choose another place.</translation>
    </message>
</context>
</TS>
