<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>app::About</name>
    <message>
        <source>版本：2.16.0.10126</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本软件按“现状”提供，不附带任何明示或暗示的担保。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>app::AutoSend</name>
    <message>
        <source>请先开启串口！</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>app::DataFiles</name>
    <message>
        <source>无法创建文件夹“%1”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法保存文件“%1”：没有写入权限。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法保存文件“%1”：%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>app::LineTexts</name>
    <message>
        <source>开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2（实际为 %3）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校验位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>硬件流控</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XON/XOFF发送流控</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XON/XOFF接收流控</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接收校验检查</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口驱动未接受：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>；</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>溢出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缓冲区溢出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校验错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接收错误：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>app::ModemLinesRow</name>
    <message>
        <source>勾选时%1为有效电平</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 毫秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break时长</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送Break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>将发送线保持在间隔(Break)状态，时长由左侧设定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：有效</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：无效</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送Break失败：串口未打开或上一个Break尚未结束</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送Break失败：设备不支持</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break已中止：串口已停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已发送Break：%1 毫秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不可用</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>app::PortTexts</name>
    <message>
        <source>
原因：串口设备 %1 不存在。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
原因：串口 %1 已被其他程序占用。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口打开错误，没有访问串口 %1 的权限！
请把当前用户加入 dialout 组（sudo usermod -aG dialout $USER），重新登录后再试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
原因：%1（错误码 %2）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口已断开：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>断线自动重连：等待 %1 重新连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口已重新连接：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已停止等待串口重新连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口打开错误，请检查串口是否被占用,串口号是否正确！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>就绪</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口已断开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>断线自动重连：正在等待串口重新连接，点击停止等待。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>app::SendLogic</name>
    <message>
        <source>请先打开串口！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送内容不能为空！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>十六进制输入格式有误！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信息提示：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入错误</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>app::TForm1</name>
    <message>
        <source>输入错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>启 动</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停 止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>启动过程中，通讯端口遇到错误。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先关闭串口！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未找到可用的%1程序，请安装以下程序之一：%2。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>、</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记事本</source>
        <comment>the kind of program missing</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>计算器</source>
        <comment>the kind of program missing</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>监视区</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校验位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>断线自动重连</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口设备断开后，等它重新连接时按原设置自动打开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送数据模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接收数据模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧分割方法</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>换行符(\n)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧间隔时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>命令发送区</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>命令控制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自动发送命令</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>周期：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大值为9999。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧间隔时间：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大值为999.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间戳</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CRC16校验方式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发 送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据管理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设    置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清空监视区</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清空发送区</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清空计数器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接收指令计数：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送指令计数：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据(&amp;D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>指令(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波形发生器(&amp;W)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置(&amp;S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>工具(&amp;T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记事本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>计算器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存当前接收的数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开已保存的接收区数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存当前发送的数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开已保存的发送区数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>官方网站</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>官方博客</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开指令窗口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正弦波发生器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>余弦波发生器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字符编码方式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>长度单位换算</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>app::TForm5</name>
    <message>
        <source>关于</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>app::WriteReports</name>
    <message>
        <source>发送失败：串口未打开，指令未发出。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送失败：串口出错或设备已断开，指令未发出。请停止后重新启动串口。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送失败：发送队列已满，串口来不及发出，指令未发出。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送失败：指令过长，超过发送队列的上限（%1 KB 或 %2 个请求），未发出。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送失败：指令无效，未发出。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口发送已恢复。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口发送阻塞：%1 秒内没有发出任何数据，请检查设备、连线和流控设置。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送阻塞</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>commands::TForm9</name>
    <message>
        <source>协议文件(*.cmdt);;全部文件(*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信息提示：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>指令控制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>就绪</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清空</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自动发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>周期：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>循环使能</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入指令表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出指令表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送数据模式：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先打开串口！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送内容不能为空！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>十六进制输入格式有误！</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>core::ApplicationTitle</name>
    <message>
        <source>Tavric串口调示工具 2021春季版</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>core::ChecksumCommands</name>
    <message>
        <source>十六进制输入格式有误！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不支持的CRC校验方式：“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送内容不能为空！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信息提示：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信息提示</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>datalog::BiffWorkbookWriter</name>
    <message>
        <source>工作表位置计算有误。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>datalog::CompoundFileWriter</name>
    <message>
        <source>工作簿大小 %1 字节超出 Excel 97-2003 文件的范围。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>工作簿数据超出预计大小。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>工作簿数据少于预计大小。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>datalog::LogDatabase</name>
    <message>
        <source>本次运行不记录接收数据。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日志文件“%1”不是数据库文件，%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日志文件“%1”正被其他程序占用，%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开日志文件“%1”：%2。%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日志文件“%1”中没有数据表 Products2，%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据记录失败：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日志数据库未打开，无法清空数据。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>datalog::LogQuery</name>
    <message>
        <source>请输入要载入的最新记录数（0 到 65536）！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最新记录数“%1”无效：请输入 0 到 65536 之间的整数！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清空数据失败：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>datalog::TForm4</name>
    <message>
        <source>信息提示：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>此文件已经存在，是否覆盖？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据导出完毕！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
其中 %1 个单元格的内容超过 32767 个字符，已截断。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据管理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>就绪</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>检索参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最新记录：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>检索区间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>起始时间：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>终止时间：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>载入数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刷新数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清空数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据库未打开，无法访问记录数据！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>此操作会清空当前所选定表中所有数据，是否执行此操作？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重大操作:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>datalog::TableExport</name>
    <message>
        <source>Excel 工作表(*.xls)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV 文件(*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excel 工作簿(*.xlsx)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法保存文件“%1”：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件夹不存在。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件夹不可写。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件只读或不是普通文件。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法创建工作簿。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法创建工作表。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录数超出工作表的行数。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>generators::GeneratorWindow</name>
    <message>
        <source>输入错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数值宽度必须是 %1 到 %2 之间的整数！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正弦波发生器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>余弦波发生器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>峰  峰  值：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>采样间隔：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>触发周期：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数值宽度：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧头：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>格式化</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧尾：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>命令：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>生成命令样例</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>运  行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停  止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退  出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>就绪</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先打开串口！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信息提示：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>触发周期不能为负数！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16进制输入格式有误！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>十六进制输入格式有误！</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>monitor::MonitorPane</name>
    <message>
        <source>（已省略较早的 %1 条记录）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全选(&amp;A)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tools::TForm2</name>
    <message>
        <source>长度单位换算</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>米儿：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>英寸：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>毫米：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>转换</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tools::TForm7</name>
    <message>
        <source>字符编码设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字符编码设置：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送数据编码方式：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接收数据解码方式：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确  定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取  消</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ui::CloseQuestion</name>
    <message>
        <source>您将要关闭此窗口，是否继续？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信息提示：</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ui::Launcher</name>
    <message>
        <source>找不到帮助页面，请检查程序是否完整安装（%1）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>；</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信息提示：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开帮助页面：%1
请检查系统是否设置了默认浏览器。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
