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
        // The ID box is read-only, so this cannot show in use.
        {IDS_ID_RANGE, "0 から 65535 までの整数を入力してください。"},
        {IDS_INTEGER, "整数を入力してください。"},
    };
    const auto it = table.find(id);
    return it == table.end() ? QString() : QString::fromUtf8(it->second);
}
