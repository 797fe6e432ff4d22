/*
 * Turns a numeric text ID into the text to show, in the language of the installed translation. A
 * fixed table maps each ID to its Japanese source text, and that text, together with the context
 * "Strings", is the key Qt looks the translation up by. Without a translation for it, Qt gives
 * back the Japanese text itself. Placeholders such as %1 are returned unfilled, for the caller to
 * replace.
 */
#include "res/Strings.h"

#include <QCoreApplication>
#include <map>

#include "res/resource.h"

// The table is built once, on the first call, and holds pointers to string literals.
// QT_TRANSLATE_NOOP translates nothing: it leaves the literal as it is and marks it for Qt's
// lupdate tool, so a text without the macro would not be collected for translators. Its context
// must be the one used in the translate call below. Changing a Japanese text changes its key, so
// its translation is no longer found until the translation files are updated too. If an ID were
// listed twice, std::map would keep the first entry and silently drop the second.
QString LoadString(int id) {
    // The Japanese texts are the source; other languages come from the
    // installed translation.
    static const std::map<int, const char*> table = {
        {IDS_ABOUTBOX, QT_TRANSLATE_NOOP("Strings", "Tavrinのバージョン情報(&A)...")},
        {IDS_INCOMPATIBLE, QT_TRANSLATE_NOOP("Strings", "このデータはTMV-35には使えません")},
        {IDS_READ_ERROR, QT_TRANSLATE_NOOP("Strings", "読み込みエラー")},
        {IDS_WRITE_ERROR, QT_TRANSLATE_NOOP("Strings", "書き込みエラー")},
        {IDS_WRITE_DONE, QT_TRANSLATE_NOOP("Strings", "データを書き込みました")},
        {IDS_INITIALIZE_QUESTION, QT_TRANSLATE_NOOP("Strings", "データを初期化します。宜しいですか?")},
        {IDS_FILE_READ_ERROR, QT_TRANSLATE_NOOP("Strings", "読み込みエラー")},
        {IDS_OVERWRITE_PREFIX, QT_TRANSLATE_NOOP("Strings", "ファイル ")},
        {IDS_OVERWRITE_SUFFIX, QT_TRANSLATE_NOOP("Strings", " は既に存在します。上書きしますか?")},
        {IDS_FILE_WRITE_ERROR, QT_TRANSLATE_NOOP("Strings", "書き込みエラー")},
        {IDS_DISK_FULL, QT_TRANSLATE_NOOP("Strings", "ディスクに十分な空き容量がありません")},
        {IDS_UNKNOWN_ERROR, QT_TRANSLATE_NOOP("Strings", "不明なエラーです")},
        {IDS_READ_DONE, QT_TRANSLATE_NOOP("Strings", "接続に成功しました")},
        {IDS_NO_DRIVER, QT_TRANSLATE_NOOP("Strings", "ZDA-4のデバイスドライバがインストールされていません")},
        {IDS_NO_ADAPTER, QT_TRANSLATE_NOOP("Strings", "ZDA-4が接続されていません")},
        {IDS_ADAPTER_FAULT, QT_TRANSLATE_NOOP("Strings", "ZDA-4が正常に動作していません")},
        {IDS_SET_LIMIT_POINT1, QT_TRANSLATE_NOOP("Strings", "リミットポイント1をセットして下さい")},
        {IDS_SET_LIMIT_POINT2, QT_TRANSLATE_NOOP("Strings", "リミットポイント2をセットして下さい")},
        {IDS_PRESS_WRITE, QT_TRANSLATE_NOOP("Strings", "書き込みボタンを押してください")},
        {IDS_OUT_OF_RANGE, QT_TRANSLATE_NOOP("Strings", "設定範囲外です")},
        {IDS_SAME_DIRECTION, QT_TRANSLATE_NOOP("Strings", "同じ方向にリミットポイントを設定することは出来ません")},
        {IDS_LIMIT_CANCELLED, QT_TRANSLATE_NOOP("Strings", "リミット設定を中止しました")},
        {IDS_UNWRITTEN_QUESTION, QT_TRANSLATE_NOOP("Strings", "データがTMV-35に書き込まれていません。終了する前に書き込みますか?")},
        {IDS_DISCARD_CHANGES, QT_TRANSLATE_NOOP("Strings", "データの変更を破棄します。")},
        {IDS_LIMIT_HIGH, QT_TRANSLATE_NOOP("Strings", "上")},
        {IDS_LIMIT_LOW, QT_TRANSLATE_NOOP("Strings", "下")},
        // Beyond the original's texts: why the adapter is not reachable.
        {IDS_DIAG_LIBRARY_MISSING, QT_TRANSLATE_NOOP("Strings", "D2XXライブラリ %1 が見つかりません。")},
        {IDS_DIAG_SEARCH_POSIX,
         QT_TRANSLATE_NOOP("Strings", "ライブラリの検索パス (LD_LIBRARY_PATH、/etc/ld.so.conf に書かれたフォルダ、/usr/lib など) から探しました。"
         "FTDIのD2XXライブラリをインストールしてください。")},
        {IDS_DIAG_SEARCH_WINDOWS,
         QT_TRANSLATE_NOOP("Strings", "プログラムのフォルダ、Windowsのシステムフォルダ、PATH のフォルダの順に探しました (作業フォルダは探しません)。"
                                      "FTDIのD2XXドライバをインストールしてください。")},
        {IDS_DIAG_LIBRARY_UNLOADABLE, QT_TRANSLATE_NOOP("Strings", "D2XXライブラリ %1 は見つかりましたが、読み込めません: %2")},
        {IDS_DIAG_ENTRY_MISSING, QT_TRANSLATE_NOOP("Strings", "D2XXライブラリ %1 に %2 がありません。古いか、別のライブラリです。")},
        {IDS_DIAG_NO_DEVICE, QT_TRANSLATE_NOOP("Strings", "FTDIのデバイスが見つかりません (%1: %2)。ZDA-4をUSBに接続してください。")},
        {IDS_DIAG_OPEN_REFUSED, QT_TRANSLATE_NOOP("Strings", "ZDA-4は見つかりましたが、開けません (%1: %2)。")},
        {IDS_DIAG_OPEN_HINT_POSIX,
         QT_TRANSLATE_NOOP("Strings",
                           "他のプログラムが使用中か、USBデバイスへのアクセス権がありません。"
                           "カーネルのシリアルドライバ (ftdi_sio) が使用中のときは、ZDA-4はそのシリアルポートで使えます。"
                           "D2XXで使うには、ZDA-4だけから ftdi_sio を外してください (README「The alternative: FTDI's D2XX library」)。")},
        {IDS_DIAG_OPEN_HINT_WINDOWS, QT_TRANSLATE_NOOP("Strings", "他のプログラムがZDA-4を使用中です。対処: そのプログラムを終了してから、もう一度起動してください。")},
        {IDS_DIAG_STEP_REFUSED, QT_TRANSLATE_NOOP("Strings", "ZDA-4の設定 %1 が拒否されました (%2)。")},
        {IDS_DIAG_CALL_FAILED, QT_TRANSLATE_NOOP("Strings", "ZDA-4との通信 %1 が失敗しました (%2)。ZDA-4が抜かれていないか確認してください。")},
        // ... which settings the governor did not keep.
        {IDS_VERIFY_HEADER, QT_TRANSLATE_NOOP("Strings", "書き込んだ値と、TMV-35から読み出した値が違う設定:")},
        {IDS_VERIFY_LINE, QT_TRANSLATE_NOOP("Strings", "%1: 書き込んだ値 %2、読み出した値 %3")},
        {IDS_VERIFY_BYTE, QT_TRANSLATE_NOOP("Strings", "バイト %1")},
        {IDS_VERIFY_NONE, QT_TRANSLATE_NOOP("Strings", "(なし)")},
        {IDS_SHEET_TITLE, QT_TRANSLATE_NOOP("Strings", "TMV-35 設定シート")},
        {IDS_SHEET_DATE, QT_TRANSLATE_NOOP("Strings", "日付: %1")},
        {IDS_SHEET_FILE, QT_TRANSLATE_NOOP("Strings", "ファイル: %1")},
        {IDS_SHEET_NO_FILE, QT_TRANSLATE_NOOP("Strings", "(保存されていません)")},
        {IDS_SHEET_ID, QT_TRANSLATE_NOOP("Strings", "ガバナーID: %1")},
        {IDS_SHEET_GROUP, QT_TRANSLATE_NOOP("Strings", "[%1]")},
        {IDS_SHEET_LINE, QT_TRANSLATE_NOOP("Strings", "%1: %2")},
        {IDS_SHEET_NOT_SAVED, QT_TRANSLATE_NOOP("Strings", "%1 (未保存)")},
        // Compare, Changes and the write's details.
        {IDS_COMPARE_TITLE, QT_TRANSLATE_NOOP("Strings", "設定の比較 - %1")},
        {IDS_CHANGES_TITLE, QT_TRANSLATE_NOOP("Strings", "変更点")},
        {IDS_COMPARE_COLUMN_MARK, QT_TRANSLATE_NOOP("Strings", "違い")},
        {IDS_COMPARE_COLUMN_SECTION, QT_TRANSLATE_NOOP("Strings", "セクション")},
        {IDS_COMPARE_COLUMN_SETTING, QT_TRANSLATE_NOOP("Strings", "設定")},
        {IDS_COMPARE_COLUMN_WINDOW, QT_TRANSLATE_NOOP("Strings", "このウィンドウ")},
        {IDS_COMPARE_COLUMN_GOVERNOR, QT_TRANSLATE_NOOP("Strings", "TMV-35 (最後の読み込み)")},
        {IDS_COMPARE_MARK, QT_TRANSLATE_NOOP("Strings", "≠")},
        {IDS_COMPARE_DIFFERS, QT_TRANSLATE_NOOP("Strings", "違いあり")},
        {IDS_COMPARE_SAME, QT_TRANSLATE_NOOP("Strings", "同じ")},
        {IDS_COMPARE_FILTER, QT_TRANSLATE_NOOP("Strings", "違いのある設定だけを表示")},
        {IDS_COMPARE_COPY, QT_TRANSLATE_NOOP("Strings", "表をコピー(&C)")},
        {IDS_COMPARE_CLOSE, QT_TRANSLATE_NOOP("Strings", "閉じる")},
        {IDS_COMPARE_COUNT, QT_TRANSLATE_NOOP("Strings", "違いのある設定: %1")},
        {IDS_COMPARE_NONE, QT_TRANSLATE_NOOP("Strings", "違いのある設定はありません。")},
        {IDS_CHANGES_NONE, QT_TRANSLATE_NOOP("Strings", "変更点はありません。このウィンドウの設定は、最後に読み込んだTMV-35の設定と同じです。")},
        {IDS_COMPARE_TABLE_NAME, QT_TRANSLATE_NOOP("Strings", "設定の比較表")},
        {IDS_WRITE_CHANGE_LINE, QT_TRANSLATE_NOOP("Strings", "%1 %2 → %3")},
        {IDS_RAW_VALUE, QT_TRANSLATE_NOOP("Strings", "%1 (生データ %2)")},
        // ... and the copy of the governor kept before every write.
        {IDS_BACKUP_FAILED, QT_TRANSLATE_NOOP("Strings", "書き込む前のTMV-35の設定を保存できませんでした。\n%1\n%2\n\nこのまま書き込みますか?")},
        {IDS_BACKUP_NO_FOLDER, QT_TRANSLATE_NOOP("Strings", "保存先のフォルダを作れません。")},
        {IDS_BACKUP_CANNOT_CREATE, QT_TRANSLATE_NOOP("Strings", "ファイルを作れません。")},
        {IDS_BACKUP_DISK_FULL, QT_TRANSLATE_NOOP("Strings", "ディスクに十分な空き容量がありません。")},
        {IDS_BACKUP_WRITE_ERROR, QT_TRANSLATE_NOOP("Strings", "書き込み中にエラーが起きました。")},
        {IDS_BACKUPS_NOT_MOVED,
         QT_TRANSLATE_NOOP("Strings",
                           "以前のバージョンが保存したTMV-35のコピーのうち %1 個を %2 に移せませんでした。"
                           "%3 に残っています (ファイル > バックアップを開く で、そのフォルダを選んでください)。")},
        {IDS_SAVED_ASIDE,
         QT_TRANSLATE_NOOP("Strings",
                           "元のファイルは置き換えの途中でなくなりました。保存したデータは %1 にあります。"
                           "このファイルの名前を %2 に変えてください。")},
        // ... a serial port that could not be used.
        {IDS_DIAG_PORT_MISSING, QT_TRANSLATE_NOOP("Strings", "シリアルポート %1 がありません。")},
        {IDS_DIAG_PORT_DENIED, QT_TRANSLATE_NOOP("Strings", "シリアルポート %1 を開く権限がありません。")},
        {IDS_DIAG_PORT_DENIED_HINT,
         QT_TRANSLATE_NOOP("Strings",
                           "対処: Tavrinのパッケージのudevルールがアクセス権を与えます (sudo udevadm control --reload "
                           "の後、ZDA-4を挿し直してください)。または、ユーザーをグループ %1 に加え (sudo usermod -aG %1 "
                           "$USER)、ログインし直してください。")},
        {IDS_DIAG_PORT_DENIED_FOLDER,
         QT_TRANSLATE_NOOP("Strings",
                           "%1 までの途中のフォルダへのアクセスが拒否されたため、ポートのグループは分かりません。"
                           "対処: 途中のフォルダの権限を確認してください (namei -l %1)。")},
        {IDS_DIAG_PORT_BUSY,
         QT_TRANSLATE_NOOP("Strings", "シリアルポート %1 は他のプログラムが使用中です。そのプログラムを終了してから、もう一度起動してください。")},
        {IDS_DIAG_NOT_SERIAL, QT_TRANSLATE_NOOP("Strings", "%1 はシリアルポートではありません。")},
        {IDS_DIAG_PORT_STEP, QT_TRANSLATE_NOOP("Strings", "シリアルポート %1 を 100000 baud、8E2 に設定できません (%2: %3)。")},
        {IDS_DIAG_PORT_FAILED,
         QT_TRANSLATE_NOOP("Strings", "シリアルポート %1 との通信 %2 が失敗しました (%3)。ZDA-4が抜かれていないか確認してください。")},
        {IDS_DIAG_PORT_UNSUPPORTED,
         QT_TRANSLATE_NOOP("Strings", "このシステムではシリアルポート %1 は使えません。ZDA-4はD2XXドライバで使います。")},
        {IDS_DIAG_NO_FTDI_PORT, QT_TRANSLATE_NOOP("Strings", "FTDIのシリアルポートもありません。")},
        {IDS_DIAG_FTDI_PORTS_TRIED, QT_TRANSLATE_NOOP("Strings", "FTDIのシリアルポートも開けませんでした:")},
        // The command line: --help and what is wrong in it.
        {IDS_USAGE,
         QT_TRANSLATE_NOOP("Strings",
                           "使い方: %1 [--lang ja|en] [--port ポート] [設定ファイル.edt]\n"
                           "        %1 [--lang ja|en] --sheet 設定ファイル.edt\n"
                           "        %1 [--lang ja|en] --diff 設定ファイルA.edt 設定ファイルB.edt\n"
                           "\n"
                           "  設定ファイル.edt  起動時に開く設定ファイル (ファイル > 開く と同じ)\n"
                           "  --port ポート     ZDA-4をこのシリアルポートで使う (--port=ポート とも書けます)\n"
                           "  --sheet ファイル  設定ファイルの設定シートをテキストで表示して終了する\n"
                           "  --diff A B        二つの設定ファイルで違う設定だけを、一行に一つずつ\n"
                           "                    「セクション / 項目: Aの値 → Bの値」と表示して終了する\n"
                           "                    (違いがなければ何も表示しない)\n"
                           "  --lang ja|en      この実行だけ日本語 (ja) か英語 (en) で表示する (記録しない)\n"
                           "  --help, -h        この説明を表示して終了する\n"
                           "  --version         バージョンを表示して終了する\n"
                           "  --                これより後はすべてファイル名 (「-」で始まる名前に)\n"
                           "\n"
                           "--sheet と --diff はウィンドウを開かず、ZDA-4も使いません。\n"
                           "\n"
                           "起動時にZDA-4を探す順:\n"
                           "%2\n"
                           "\n"
                           "終了コード:\n"
                           "  0  ウィンドウを閉じて終了した (--help、--version、--sheet も)。--diff: 違いがない\n"
                           "  1  --diff: 違う設定がある\n"
                           "  2  コマンドラインが正しくないか、設定ファイルを読めない (何もせずに終了した)\n")},
        {IDS_USAGE_ORDER_POSIX,
         QT_TRANSLATE_NOOP("Strings",
                           "  1. --port で指定したシリアルポート\n"
                           "  2. 接続 > アダプター で選んだアダプター (Tavrin.ini に記録)\n"
                           "  3. FTDIのD2XXライブラリ (libftd2xx.so) があれば、ZDA-4と名乗るそのデバイス\n"
                           "  4. USBデバイスがFTDIのチップである最初のシリアルポート (/dev/ttyUSB0 など)")},
        {IDS_USAGE_ORDER_WINDOWS,
         QT_TRANSLATE_NOOP("Strings",
                           "  1. 接続 > アダプター で選んだアダプター (Tavrin.ini に記録)\n"
                           "  2. FTDIのD2XXドライバ (Ftd2xx.dll) のZDA-4と名乗るデバイス\n"
                           "  (WindowsではZDA-4はD2XXドライバだけで使えます)")},
        {IDS_ARG_PORT_TWICE, QT_TRANSLATE_NOOP("Strings", "--port は一度だけ指定できます。")},
        {IDS_ARG_PORT_NO_VALUE, QT_TRANSLATE_NOOP("Strings", "--port の後にシリアルポートを指定してください (例: --port /dev/ttyUSB0)。")},
        {IDS_ARG_UNKNOWN, QT_TRANSLATE_NOOP("Strings", "不明なオプションです: %1")},
        {IDS_ARG_TWO_FILES, QT_TRANSLATE_NOOP("Strings", "設定ファイルは一つだけ指定できます (%1 と %2)。")},
        {IDS_ARG_EMPTY, QT_TRANSLATE_NOOP("Strings", "空の引数は使えません。")},
        {IDS_ARG_HINT, QT_TRANSLATE_NOOP("Strings", "使い方は %1 --help で表示されます。")},
        // The adapter going away, the governor not answering, a port held or refused.
        {IDS_DIAG_UNPLUGGED, QT_TRANSLATE_NOOP("Strings", "ZDA-4が抜かれたか、応答しなくなりました。")},
        {IDS_DIAG_UNPLUGGED_PORT, QT_TRANSLATE_NOOP("Strings", "シリアルポート %1 のZDA-4が抜かれたか、応答しなくなりました。")},
        {IDS_DIAG_RECONNECT_HINT, QT_TRANSLATE_NOOP("Strings", "ZDA-4をつなぎ直して、もう一度操作してください。次の操作で接続し直します。")},
        {IDS_DIAG_SEEN_NOTHING, QT_TRANSLATE_NOOP("Strings", "ガバナーからの応答はなく、送ったフレームのエコーも届きませんでした。")},
        {IDS_DIAG_SEEN_ECHO, QT_TRANSLATE_NOOP("Strings", "送ったフレームのエコーだけが届き、ガバナーからの応答はありませんでした。")},
        {IDS_DIAG_SEEN_BAD_FRAME, QT_TRANSLATE_NOOP("Strings", "応答は届きましたが、検査に合格しませんでした (雑音か、途中で切れた応答)。")},
        {IDS_DIAG_NO_ANSWER_CHECK, QT_TRANSLATE_NOOP("Strings", "確認してください: ガバナーの電源が入っているか、ZDA-4とのリード線がつながっているか、リード線がガバナーの正しいポートに挿さっているか。")},
        {IDS_DIAG_PORT_BUSY_BY, QT_TRANSLATE_NOOP("Strings", "シリアルポート %1 は %2 が使用中です。そのプログラムを終了するか、別のアダプターを選んでください。")},
        {IDS_DIAG_LINE_REFUSED, QT_TRANSLATE_NOOP("Strings", "シリアルポート %1 は回線の設定 %2 を受け付けませんでした。100000 baud、8E2 で通信できないポートです。")},
        {IDS_DIAG_LIBRARY_REMARK, QT_TRANSLATE_NOOP("Strings", "D2XXライブラリ %1 はインストールされていません (Linuxでは通常、カーネルのドライバで十分です)。")},
        {IDS_DIAG_SYSTEM_SAYS, QT_TRANSLATE_NOOP("Strings", "システムのエラー: %1")},
        {IDS_DIAG_NO_FTDI_PORT_ALONE, QT_TRANSLATE_NOOP("Strings", "FTDIのシリアルポートが見つかりません。")},
        {IDS_DIAG_FTDI_PORTS_TRIED_ALONE, QT_TRANSLATE_NOOP("Strings", "FTDIのシリアルポートを開けませんでした:")},
        // Buttons of the start-up message when no adapter is reachable.
        {IDS_BUTTON_RETRY, QT_TRANSLATE_NOOP("Strings", "再試行(&R)")},
        {IDS_BUTTON_CONTINUE, QT_TRANSLATE_NOOP("Strings", "アダプターなしで続ける(&C)")},
        {IDS_BUTTON_EXIT, QT_TRANSLATE_NOOP("Strings", "終了(&X)")},
        // The command line without a window: what is wrong in it, a difference, a file that cannot be read.
        {IDS_ARG_SHEET_NO_FILE, QT_TRANSLATE_NOOP("Strings", "--sheet には設定ファイルを指定してください (例: --sheet heli.edt)。")},
        {IDS_ARG_DIFF_FILES, QT_TRANSLATE_NOOP("Strings", "--diff には比べる設定ファイルを二つ指定してください (例: --diff a.edt b.edt)。")},
        {IDS_ARG_SHEET_AND_DIFF, QT_TRANSLATE_NOOP("Strings", "--sheet と --diff は一緒に指定できません。")},
        {IDS_ARG_TWICE, QT_TRANSLATE_NOOP("Strings", "%1 は一度だけ指定できます。")},
        {IDS_ARG_PORT_WITHOUT_WINDOW,
         QT_TRANSLATE_NOOP("Strings", "%1 と --port は一緒に指定できません (%1 は設定ファイルを読むだけで、ZDA-4は使いません)。")},
        {IDS_ARG_LANG_NO_VALUE, QT_TRANSLATE_NOOP("Strings", "--lang の後に言語を指定してください (ja か en)。")},
        {IDS_ARG_LANG_BAD, QT_TRANSLATE_NOOP("Strings", "--lang の言語は ja か en です (%1 は使えません)。")},
        {IDS_DIFF_LINE, QT_TRANSLATE_NOOP("Strings", "%1 / %2: %3 → %4")},
        {IDS_DIFF_BYTE_LINE, QT_TRANSLATE_NOOP("Strings", "%1: %2 → %3")},
        {IDS_FILE_MISSING, QT_TRANSLATE_NOOP("Strings", "ファイルがありません。")},
        {IDS_FILE_IS_FOLDER, QT_TRANSLATE_NOOP("Strings", "フォルダです。設定ファイル (.edt) を指定してください。")},
        {IDS_FILE_NOT_REGULAR, QT_TRANSLATE_NOOP("Strings", "通常のファイルではありません (デバイスやパイプは読みません)。")},
        {IDS_FILE_DENIED, QT_TRANSLATE_NOOP("Strings", "読み取る権限がありません。")},
        {IDS_FILE_WRONG_SIZE,
         QT_TRANSLATE_NOOP("Strings", "設定ファイルではありません: 大きさが %1 バイトです (設定ファイルは %2 バイト)。")},
        {IDS_STATUS_NAME, QT_TRANSLATE_NOOP("Strings", "状態")},
        {IDS_LOGO_NAME, QT_TRANSLATE_NOOP("Strings", "Tavrinのロゴ")},
        {IDS_VALUE_RANGE, QT_TRANSLATE_NOOP("Strings", "%1～%2の値を入力してください")},
        {IDS_UNSAVED_QUESTION,
         QT_TRANSLATE_NOOP("Strings", "データの変更は保存されていません。終了する前に保存しますか?")},
        // The adapter's state in the status box.
        {IDS_STATUS_CONNECTED, QT_TRANSLATE_NOOP("Strings", "ZDA-4 接続中: %1")},
        {IDS_STATUS_NOT_CONNECTED,
         QT_TRANSLATE_NOOP("Strings", "ZDA-4が接続されていません。ZDA-4を接続して「読み込み」を押してください。")},
        {IDS_STATUS_UNPLUGGED,
         QT_TRANSLATE_NOOP("Strings", "ZDA-4が抜かれたか、応答しません。接続し直して、変更を書き込むには「書き込み」を、TMV-35の設定を読み込むには「読み込み」を押してください。")},
        {IDS_STATUS_FOUND, QT_TRANSLATE_NOOP("Strings", "ZDA-4が見つかりました。次の「読み込み」か「書き込み」で接続します。")},
        // The adapters of Connection > Adapter.
        {IDS_ADAPTER_D2XX, QT_TRANSLATE_NOOP("Strings", "%1、シリアル番号 %2 (D2XX)")},
        {IDS_ADAPTER_PORT, QT_TRANSLATE_NOOP("Strings", "%1 (%2、シリアル番号 %3)")},
        {IDS_ADAPTER_BUSY, QT_TRANSLATE_NOOP("Strings", "%1 — %2 が使用中")},
        {IDS_ADAPTER_NONE, QT_TRANSLATE_NOOP("Strings", "(ZDA-4が見つかりません)")},
        // The ID box is read-only, so this cannot show in use.
        {IDS_ID_RANGE, QT_TRANSLATE_NOOP("Strings", "0 から 65535 までの整数を入力してください。")},
        {IDS_INTEGER, QT_TRANSLATE_NOOP("Strings", "整数を入力してください。")},
        // The settings sheet: the export's file types, its failures, printing.
        {IDS_SHEET_FILTER_PDF, QT_TRANSLATE_NOOP("Strings", "PDF (*.pdf)")},
        {IDS_SHEET_FILTER_TEXT, QT_TRANSLATE_NOOP("Strings", "テキスト (*.txt)")},
        {IDS_SHEET_EXPORT_FAILED, QT_TRANSLATE_NOOP("Strings", "設定シートを %1 に書き出せませんでした。\n%2")},
        {IDS_SHEET_CANNOT_CREATE,
         QT_TRANSLATE_NOOP("Strings", "ファイルを作れません (フォルダに書き込めないか、書き込めないファイルです)。")},
        {IDS_SHEET_PDF_FAILED, QT_TRANSLATE_NOOP("Strings", "PDFを作れませんでした。")},
        // A write cut short, the D2XX search, the chosen adapter.
        {IDS_DIAG_WRITE_TIMED_OUT,
         QT_TRANSLATE_NOOP("Strings", "%1: 書き込みが時間切れになりました。%3 バイトのうち %2 バイトしか送れませんでした。ZDA-4の接続を確認してください。")},
        {IDS_DIAG_NOT_THE_ADAPTER,
         QT_TRANSLATE_NOOP("Strings", "FTDIのデバイスが複数ありますが、どれもZDA-4ではありません。使うデバイスを 接続 > アダプター で選んでください。")},
        {IDS_DIAG_CHOSEN_ABSENT,
         QT_TRANSLATE_NOOP("Strings", "選んだアダプター (%1) が見つかりません。接続するか、接続 > アダプター で別のアダプターを選んでください。")},
        // The command line's own output failing, and the console companion.
        {IDS_CLI_OUTPUT_FAILED, QT_TRANSLATE_NOOP("Strings", "%1: 標準出力に書き込めませんでした: %2")},
        {IDS_CLI_WINDOW_ONLY,
         QT_TRANSLATE_NOOP("Strings", "%1 は --sheet、--diff、--help、--version だけを実行します。ウィンドウは %2 で開いてください。")},
        // The connection check: what was checked, what was found, the fix.
        {IDS_CHECK_ITEM, QT_TRANSLATE_NOOP("Strings", "接続チェック…")},
        {IDS_CHECK_TITLE, QT_TRANSLATE_NOOP("Strings", "接続チェック")},
        {IDS_CHECK_COLUMN_CHECKED, QT_TRANSLATE_NOOP("Strings", "調べたもの")},
        {IDS_CHECK_COLUMN_FOUND, QT_TRANSLATE_NOOP("Strings", "見つかったこと")},
        {IDS_CHECK_COLUMN_FIX, QT_TRANSLATE_NOOP("Strings", "直し方")},
        {IDS_CHECK_COPY, QT_TRANSLATE_NOOP("Strings", "コピー(&C)")},
        {IDS_CHECK_CLOSE, QT_TRANSLATE_NOOP("Strings", "閉じる")},
        {IDS_CHECK_PROBLEM, QT_TRANSLATE_NOOP("Strings", "問題")},
        {IDS_CHECK_USB, QT_TRANSLATE_NOOP("Strings", "FTDIのUSBデバイス (/sys/bus/usb)")},
        {IDS_CHECK_DRIVER, QT_TRANSLATE_NOOP("Strings", "カーネルのドライバ ftdi_sio")},
        {IDS_CHECK_BRLTTY, QT_TRANSLATE_NOOP("Strings", "点字ディスプレイのデーモン brltty")},
        {IDS_CHECK_PORT, QT_TRANSLATE_NOOP("Strings", "シリアルポート %1")},
        {IDS_CHECK_SANDBOX, QT_TRANSLATE_NOOP("Strings", "サンドボックス")},
        {IDS_CHECK_D2XX, QT_TRANSLATE_NOOP("Strings", "D2XXドライバ (%1)")},
        {IDS_FOUND_NO_FTDI, QT_TRANSLATE_NOOP("Strings", "FTDIのUSBデバイスがありません。")},
        {IDS_FIX_NO_FTDI, QT_TRANSLATE_NOOP("Strings", "ZDA-4をUSBに接続してください。つながらないときは、別のケーブルかUSBポートを試してください。")},
        {IDS_FOUND_FTDI, QT_TRANSLATE_NOOP("Strings", "接続されています:\n%1")},
        {IDS_FOUND_DRIVER_NOT_LOADED, QT_TRANSLATE_NOOP("Strings", "FTDIのUSBデバイスはありますが、ftdi_sio が読み込まれていません。")},
        {IDS_FIX_DRIVER_NOT_LOADED, QT_TRANSLATE_NOOP("Strings", "sudo modprobe ftdi_sio")},
        {IDS_FOUND_DRIVER_BOUND, QT_TRANSLATE_NOOP("Strings", "%1 は ftdi_sio が使っています。")},
        {IDS_FOUND_OTHER_DRIVER, QT_TRANSLATE_NOOP("Strings", "%1 は ftdi_sio ではなく %2 が使っています。")},
        {IDS_FIX_OTHER_DRIVER, QT_TRANSLATE_NOOP("Strings", "echo -n %1 | sudo tee /sys/bus/usb/drivers/%2/unbind\necho -n %1 | sudo tee /sys/bus/usb/drivers/ftdi_sio/bind")},
        {IDS_FOUND_UNBOUND, QT_TRANSLATE_NOOP("Strings", "%1 にはドライバが付いていません。")},
        {IDS_FIX_UNBOUND, QT_TRANSLATE_NOOP("Strings", "echo -n %1 | sudo tee /sys/bus/usb/drivers/ftdi_sio/bind")},
        {IDS_FOUND_BRLTTY_RUNNING, QT_TRANSLATE_NOOP("Strings", "FTDIのUSBデバイスはありますが /dev/ttyUSB* がなく、brltty が動いています (pid %1)。brltty はFTDIのチップを点字ディスプレイとして取ってしまうことがあります。")},
        {IDS_FOUND_BRLTTY_INSTALLED, QT_TRANSLATE_NOOP("Strings", "FTDIのUSBデバイスはありますが /dev/ttyUSB* がなく、brltty がインストールされています (%1)。brltty はFTDIのチップを点字ディスプレイとして取ってしまうことがあります。")},
        {IDS_FIX_BRLTTY, QT_TRANSLATE_NOOP("Strings", "sudo systemctl mask --now brltty-udev.service brltty.service\nそれからZDA-4を抜いて、差し直してください。点字ディスプレイを使わないなら、sudo apt remove brltty でも直ります。")},
        {IDS_FOUND_PORT_READY, QT_TRANSLATE_NOOP("Strings", "%1 は開けます。")},
        {IDS_FOUND_PORT_NO_NODE, QT_TRANSLATE_NOOP("Strings", "カーネルには %1 がありますが、そのデバイスファイルがありません。")},
        {IDS_FIX_PORT_NO_NODE, QT_TRANSLATE_NOOP("Strings", "sudo udevadm trigger --subsystem-match=tty\nそれでもないときは、ZDA-4を抜いて差し直してください。")},
        {IDS_FOUND_PORT_HELD, QT_TRANSLATE_NOOP("Strings", "%1 は %2 が使用中です。")},
        {IDS_FIX_PORT_HELD, QT_TRANSLATE_NOOP("Strings", "%1 を終了してください。")},
        {IDS_FIX_PORT_MODEMMANAGER, QT_TRANSLATE_NOOP("Strings", "sudo systemctl stop ModemManager\nModemManager を使い続けるなら、udevの規則で ENV{ID_MM_DEVICE_IGNORE}=\"1\" をこのアダプターに付けてください。")},
        {IDS_FIX_PORT_GETTY, QT_TRANSLATE_NOOP("Strings", "sudo systemctl stop serial-getty@%1.service\nsudo systemctl mask serial-getty@%1.service")},
        {IDS_FOUND_PORT_DENIED, QT_TRANSLATE_NOOP("Strings", "%1 を開く権限がありません。グループ %2 のものです。")},
        {IDS_FIX_PORT_DENIED, QT_TRANSLATE_NOOP("Strings", "sudo usermod -aG %1 $USER\nその後、ログインし直してください。TavrinのDebianパッケージのudev規則 (TAG+=\"uaccess\") でも開けるようになります。")},
        {IDS_FOUND_FLATPAK, QT_TRANSLATE_NOOP("Strings", "Flatpakのサンドボックス (%1) の中で動いています。")},
        {IDS_FOUND_FLATPAK_NO_PORT, QT_TRANSLATE_NOOP("Strings", "Flatpakのサンドボックス (%1) の中で動いていて、シリアルポートが見えません。")},
        {IDS_FIX_FLATPAK, QT_TRANSLATE_NOOP("Strings", "flatpak override --user --device=all %1\nその後、Tavrinを起動し直してください。")},
        {IDS_FOUND_SNAP, QT_TRANSLATE_NOOP("Strings", "Snapのサンドボックス (%1) の中で動いています。")},
        {IDS_FOUND_SNAP_NO_PORT, QT_TRANSLATE_NOOP("Strings", "Snapのサンドボックス (%1) の中で動いていて、シリアルポートが見えません。")},
        {IDS_FIX_SNAP, QT_TRANSLATE_NOOP("Strings", "sudo snap connect %1:raw-usb\nその後、Tavrinを起動し直してください。")},
        {IDS_FOUND_D2XX_MISSING, QT_TRANSLATE_NOOP("Strings", "%1 がありません。")},
        {IDS_FIX_D2XX_MISSING_WINDOWS, QT_TRANSLATE_NOOP("Strings", "FTDIのD2XXドライバをインストールしてください (FTDIのドライバのページの「D2XX」のセットアップ)。")},
        {IDS_FIX_D2XX_MISSING_POSIX, QT_TRANSLATE_NOOP("Strings", "なくても構いません。ZDA-4はカーネルのドライバ ftdi_sio でつながります。")},
        {IDS_FOUND_D2XX_DEVICES, QT_TRANSLATE_NOOP("Strings", "%1 台のデバイス:\n%2")},
        {IDS_FOUND_D2XX_VERSION, QT_TRANSLATE_NOOP("Strings", "ライブラリの版: %1")},
        {IDS_FOUND_D2XX_NONE, QT_TRANSLATE_NOOP("Strings", "D2XXドライバから見えるデバイスがありません。")},
        {IDS_FIX_D2XX_NONE_WINDOWS, QT_TRANSLATE_NOOP("Strings", "ZDA-4を接続してください。デバイス マネージャーの「ユニバーサル シリアル バス コントローラー」に「USB Serial Converter」がないとき (COMポートだけのとき) は、FTDIのD2XXドライバをインストールし直してください。")},
        {IDS_CHECK_NOTHING_WRONG, QT_TRANSLATE_NOOP("Strings", "接続の妨げになるものは見つかりませんでした。")},
        {IDS_PRINT_UNAVAILABLE,
         QT_TRANSLATE_NOOP("Strings", "このビルドでは印刷できません。設定シートをPDFに書き出して、それを印刷してください。")},
        {IDS_SHEET_NOT_OVER_SETTINGS,
         QT_TRANSLATE_NOOP("Strings", "%1 は設定ファイル(.edt)の名前です。設定シートで設定ファイルを上書きすることはできません。別の名前を選んでください。")},
        {IDS_SHEET_NOT_OVER_OPEN_FILE,
         QT_TRANSLATE_NOOP("Strings", "%1 は開いている設定ファイルです。設定シートで上書きすることはできません。別の名前を選んでください。")},
        {IDS_NAME_NOT_ON_WINDOWS,
         QT_TRANSLATE_NOOP("Strings", "%1 はWindowsでファイル名に使えません(CON、NUL、COM1などの予約された名前、または * ? : などの文字)。別の名前を選んでください。")},
        // Before edits kept nowhere are lost: where they are not, then what would lose them.
        {IDS_BUTTON_WRITE, QT_TRANSLATE_NOOP("Strings", "書き込み(&W)")},
        {IDS_UNKEPT_FILE, QT_TRANSLATE_NOOP("Strings", "ウィンドウの設定の変更は「%1」に保存されていません。")},
        {IDS_UNKEPT_NO_FILE, QT_TRANSLATE_NOOP("Strings", "ウィンドウの設定はファイルに保存されていません。")},
        {IDS_UNKEPT_GOVERNOR, QT_TRANSLATE_NOOP("Strings", "ウィンドウの設定の変更はTMV-35 (ID %1) に書き込まれていません。")},
        {IDS_UNKEPT_REPLACE, QT_TRANSLATE_NOOP("Strings", "続けると、これらの変更は失われます。")},
        {IDS_UNKEPT_EXIT, QT_TRANSLATE_NOOP("Strings", "終了すると、これらの変更は失われます。")},
        // Opening a file that is no settings file, or one with values no control can set.
        {IDS_FOREIGN_FILE,
         QT_TRANSLATE_NOOP("Strings", "「%1」は %2 バイトのファイルです。設定ファイル (85 バイト) ではありません。それでも開きますか?")},
        {IDS_UNSHOWABLE_OPENED,
         QT_TRANSLATE_NOOP("Strings", "「%1」には、このウィンドウで設定できない値があります。印の付いた設定です:")},
        {IDS_UNSHOWABLE_LINE, QT_TRANSLATE_NOOP("Strings", "%1: %2 (設定できる範囲 %3 – %4)")},
        {IDS_UNSHOWABLE_WRITE,
         QT_TRANSLATE_NOOP("Strings", "次の値はこのウィンドウで設定できない値です。それでもTMV-35に書き込みますか?")},
        // Before a write after the link was lost or changed.
        {IDS_GOVERNOR_REPLACED,
         QT_TRANSLATE_NOOP("Strings", "ZDA-4の先のTMV-35 (ID %1) は、読み込んだTMV-35 (ID %2) ではありません。何も書き込んでいません。先に「読み込み」を押してください。")},
        {IDS_GOVERNOR_UNCONFIRMED,
         QT_TRANSLATE_NOOP("Strings", "接続し直したZDA-4の先に、読み込んだTMV-35 (ID %1) が見つかりません。何も書き込んでいません。先に「読み込み」を押してください。")},
        {IDS_TITLE_NEW, QT_TRANSLATE_NOOP("Strings", "新規")},
        {IDS_UNOWNED_LINE, QT_TRANSLATE_NOOP("Strings", "%1: %2 (このウィンドウに表示されないビットを含むバイト)")},
        {IDS_TITLE_UNCONFIRMED, QT_TRANSLATE_NOOP("Strings", "TMV-35 未確認")},
        {IDS_UNSHOWABLE_MARK, QT_TRANSLATE_NOOP("Strings", "この値はウィンドウで設定できる範囲 (%1 – %2) の外にあります。")},
        // The connection check on Windows: COM ports of FTDI chips; a lone device not named ZDA-4.
        {IDS_CHECK_COM_PORTS, QT_TRANSLATE_NOOP("Strings", "WindowsのCOMポート (FTDIのチップ, VID_0403)")},
        {IDS_FOUND_NO_FTDI_COM_PORT, QT_TRANSLATE_NOOP("Strings", "FTDIのチップのCOMポートはありません。")},
        {IDS_FOUND_FTDI_COM_PORTS, QT_TRANSLATE_NOOP("Strings", "FTDIのチップのCOMポート:\n%1")},
        {IDS_FOUND_COM_PORT_ONLY,
         QT_TRANSLATE_NOOP("Strings", "FTDIのチップがCOMポートとしてだけ見えています。D2XXドライバからは見えません:\n%1")},
        {IDS_FIX_COM_PORT_ONLY,
         QT_TRANSLATE_NOOP("Strings", "WindowsのTavrinはD2XXドライバでZDA-4とつながり、COMポートは使いません。FTDIのドライバのページから、D2XXとCOMポートをまとめたドライバ (CDMドライバのセットアップ) をインストールし、ZDA-4を抜いて挿し直してください。")},
        {IDS_FOUND_D2XX_LONE,
         QT_TRANSLATE_NOOP("Strings", "ただ1台のデバイス「%1」は「ZDA-4」と名乗っていませんが、TavrinはこれをZDA-4として使います (名前を書き換えたアダプタのことがあります)。")},
        {IDS_FIX_D2XX_LONE,
         QT_TRANSLATE_NOOP("Strings", "ZDA-4でないときは、そのデバイスを外してからZDA-4を接続してください。")},
        // Connection > Adapter while its serial ports are still being looked at.
        {IDS_ADAPTER_SEARCHING, QT_TRANSLATE_NOOP("Strings", "(シリアルポートを探しています…)")},
        // Before a write: what it will change on the governor.
        {IDS_WRITE_CHANGES, QT_TRANSLATE_NOOP("Strings", "TMV-35 (ID %1) の次の設定を書き換えます:")},
        {IDS_WRITE_CHANGES_SKIP, QT_TRANSLATE_NOOP("Strings", "Tavrinを閉じるまで確認しない")},
        // Edit > Undo and Redo, named for the step they take back or do again.
        {IDS_UNDO, QT_TRANSLATE_NOOP("Strings", "元に戻す(&U)")},
        {IDS_UNDO_NAMED, QT_TRANSLATE_NOOP("Strings", "元に戻す(&U): %1")},
        {IDS_REDO, QT_TRANSLATE_NOOP("Strings", "やり直し(&R)")},
        {IDS_REDO_NAMED, QT_TRANSLATE_NOOP("Strings", "やり直し(&R): %1")},
        {IDS_STEP_INITIALIZE, QT_TRANSLATE_NOOP("Strings", "初期化")},
        {IDS_STEP_CAPTURE, QT_TRANSLATE_NOOP("Strings", "リミットポイントの設定")},
        {IDS_STEP_REPLACE, QT_TRANSLATE_NOOP("Strings", "設定の置き換え")},
        {IDS_STEP_READ, QT_TRANSLATE_NOOP("Strings", "読み込み")},
        {IDS_STEP_OPEN, QT_TRANSLATE_NOOP("Strings", "ファイルを開く")},
        {IDS_STEP_TAKE, QT_TRANSLATE_NOOP("Strings", "設定の取り込み")},
        // Compare and Changes: taking chosen settings into the window.
        {IDS_TAKE_CHOSEN, QT_TRANSLATE_NOOP("Strings", "選んだ設定をウィンドウに取り込む(&T)")},
        {IDS_TAKE_ALL, QT_TRANSLATE_NOOP("Strings", "すべて取り込む(&A)")},
        {IDS_TAKE_NOTE,
         QT_TRANSLATE_NOOP("Strings", "「%1」の値を取り込む設定を選んでください。SV1~SV4のチャンネル、制御レスポンスとガバナーゲイン、2つのリミットポイントは、それぞれまとめて取り込まれます。どの設定にも属さないバイトは「すべて取り込む」でだけ取り込まれます。取り込みは「元に戻す」で戻せます。")},
        {IDS_TAKE_GROUPED, QT_TRANSLATE_NOOP("Strings", "%1 はまとめて取り込まれます。")},
        {IDS_SAVE_NOT_IN_BACKUPS,
         QT_TRANSLATE_NOOP("Strings", "%1 はバックアップのフォルダーにあります。バックアップは上書きできません。別の場所を選んでください。")},
    };
    // Searched with find because the table is const and an ID may be absent; operator[] would not
    // compile here, and at() would throw for such an ID.
    const auto it = table.find(id);
    // An ID that is not in the table gives a null QString, which also counts as empty, rather than
    // an error, so a forgotten entry shows up as a blank text. The translation is looked up anew
    // at each call, so after a change of language the next call returns the new one, while strings
    // fetched earlier keep the old. The lookup gets no disambiguating comment, so IDs with the
    // same Japanese text, such as IDS_READ_ERROR and IDS_FILE_READ_ERROR, necessarily share one
    // translation.
    return it == table.end() ? QString() : QCoreApplication::translate("Strings", it->second);
}
