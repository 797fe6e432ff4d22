#include "res/Strings.h"

#include <map>

#include "res/resource.h"

QString LoadString(int id) {
    static const std::map<int, const char*> table = {
        {IDS_ABOUTBOX, "Tavrinのバージョン情報(&A)..."},
        {IDS_INCOMPATIBLE, "このデータはTMV-35には使えません"},
        {IDS_READ_ERROR, "読み込みエラー"},
        {IDS_WRITE_ERROR, "書き込みエラー"},
        {IDS_WRITE_DONE, "データを書き込みました"},
        {IDS_INITIALIZE_QUESTION, "データを初期化します。宜しいですか?"},
        {IDS_FILE_READ_ERROR, "読み込みエラー"},
        {IDS_OVERWRITE_PREFIX, "ファイル "},
        {IDS_OVERWRITE_SUFFIX, " は既に存在します。上書きしますか?"},
        {IDS_FILE_WRITE_ERROR, "書き込みエラー"},
        {IDS_DISK_FULL, "ディスクに十分な空き容量がありません"},
        {IDS_UNKNOWN_ERROR, "不明なエラーです"},
        {IDS_READ_DONE, "接続に成功しました"},
        {IDS_NO_DRIVER, "ZDA-4のデバイスドライバがインストールされていません"},
        {IDS_NO_ADAPTER, "ZDA-4が接続されていません"},
        {IDS_ADAPTER_FAULT, "ZDA-4が正常に動作していません"},
        {IDS_SET_LIMIT_POINT1, "リミットポイント1をセットして下さい"},
        {IDS_SET_LIMIT_POINT2, "リミットポイント2をセットして下さい"},
        {IDS_PRESS_WRITE, "書き込みボタンを押してください"},
        {IDS_OUT_OF_RANGE, "設定範囲外です"},
        {IDS_SAME_DIRECTION, "同じ方向にリミットポイントを設定することは出来ません"},
        {IDS_LIMIT_CANCELLED, "リミット設定を中止しました"},
        {IDS_UNWRITTEN_QUESTION, "データがTMV-35に書き込まれていません。終了する前に書き込みますか?"},
        {IDS_DISCARD_CHANGES, "データの変更を破棄します。"},
        {IDS_LIMIT_HIGH, "上"},
        {IDS_LIMIT_LOW, "下"},
        // Beyond the original's texts: why the adapter is not reachable.
        {IDS_DIAG_LIBRARY_MISSING, "D2XXライブラリ %1 が見つかりません。"},
        {IDS_DIAG_SEARCH_POSIX,
         "ライブラリの検索パス (LD_LIBRARY_PATH、/etc/ld.so.conf に書かれたフォルダ、/usr/lib など) から探しました。"
         "FTDIのD2XXライブラリをインストールしてください。"},
        {IDS_DIAG_SEARCH_WINDOWS,
         "プログラムのフォルダ、システムフォルダ、PATH の順に探しました。FTDIのD2XXドライバをインストールしてください。"},
        {IDS_DIAG_ENTRY_MISSING, "D2XXライブラリ %1 に %2 がありません。古いか、別のライブラリです。"},
        {IDS_DIAG_NO_DEVICE, "FTDIのデバイスが見つかりません (%1: %2)。ZDA-4をUSBに接続してください。"},
        {IDS_DIAG_OPEN_REFUSED, "ZDA-4は見つかりましたが、開けません (%1: %2)。"},
        {IDS_DIAG_OPEN_HINT_POSIX,
         "他のプログラムが使用中か、カーネルのシリアルドライバ (ftdi_sio) が使用中か、USBデバイスへのアクセス権がありません。"
         "対処: 他のプログラムを終了し、sudo rmmod ftdi_sio を実行してから (アクセス権はudevルールで与えます)、もう一度起動してください。"},
        {IDS_DIAG_OPEN_HINT_WINDOWS, "他のプログラムがZDA-4を使用中です。対処: そのプログラムを終了してから、もう一度起動してください。"},
        {IDS_DIAG_STEP_REFUSED, "ZDA-4の設定 %1 が拒否されました (%2)。"},
        {IDS_DIAG_CALL_FAILED, "ZDA-4との通信 %1 が失敗しました (%2)。ZDA-4が抜かれていないか確認してください。"},
        // ... which settings the governor did not keep.
        {IDS_VERIFY_HEADER, "書き込んだ値と、TMV-35から読み出した値が違う設定:"},
        {IDS_VERIFY_LINE, "%1: 書き込んだ値 %2、読み出した値 %3"},
        {IDS_VERIFY_BYTE, "バイト %1"},
        {IDS_VERIFY_NONE, "(なし)"},
        // ... and the copy of the governor kept before every write.
        {IDS_BACKUP_FAILED, "書き込む前のTMV-35の設定を保存できませんでした。\n%1\n%2\n\nこのまま書き込みますか?"},
        {IDS_BACKUP_NO_FOLDER, "保存先のフォルダを作れません。"},
        {IDS_BACKUP_CANNOT_CREATE, "ファイルを作れません。"},
        {IDS_BACKUP_DISK_FULL, "ディスクに十分な空き容量がありません。"},
        {IDS_BACKUP_WRITE_ERROR, "書き込み中にエラーが起きました。"},
        // The ID box is read-only, so this cannot show in use.
        {IDS_ID_RANGE, "0 から 65535 までの整数を入力してください。"},
        {IDS_INTEGER, "整数を入力してください。"},
    };
    const auto it = table.find(id);
    return it == table.end() ? QString() : QString::fromUtf8(it->second);
}
